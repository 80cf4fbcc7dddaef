// Running test code in a forked child whose address space is capped a
// little above what it already uses, so that allocations beyond the cap
// really fail.
//
//   const auto status = run_with_capped_address_space(16 << 20, [] { ...; return ok ? 0 : 1; });
//   if (!status) GTEST_SKIP() << cannot_cap_address_space;
#pragma once

#include <cstddef>
#include <functional>
#include <optional>

namespace varnel::test {

inline constexpr const char* cannot_cap_address_space =
    "under an emulator or a sanitizer the cap would apply to the emulator's or the sanitizer's own memory";

// The exit status of `body`, run in the child after the cap is set, with
// `headroom` bytes of address space to spare; nothing where a cap cannot be
// used. The child ends with status 100 and up when it cannot set the cap.
std::optional<int> run_with_capped_address_space(std::size_t headroom, const std::function<int()>& body);

// Allocates blocks until the allocator has no more to give, so that the next
// allocation fails. For a capped child.
void exhaust_heap();

}  // namespace varnel::test
