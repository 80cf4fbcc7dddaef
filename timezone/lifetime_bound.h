// Results that view their arguments' bytes, and the temporaries they must
// not outlive.
//
// VARNEL_LIFETIME_BOUND marks a parameter whose bytes the result views, so
// that a compiler that knows the attribute (clang) warns when the result
// outlives a temporary passed there. Compilers without it ignore the mark.
//
// OwningTemporary is a range that, passed as a temporary, takes its bytes
// with it at the end of the call (a vector, an array), unlike a view (a
// span); the functions whose results view their argument delete an overload
// for it, so that
//
//   const auto zone = parse_zone_file(std::vector<std::byte>(...));
//
// does not compile.
#pragma once

#include <ranges>

#if defined(__has_cpp_attribute)
#if __has_cpp_attribute(clang::lifetimebound)
#define VARNEL_LIFETIME_BOUND [[clang::lifetimebound]]
#endif
#endif
#ifndef VARNEL_LIFETIME_BOUND
#define VARNEL_LIFETIME_BOUND
#endif

namespace varnel::tz {

template <typename Range>
concept OwningTemporary = std::ranges::contiguous_range<Range> && !std::ranges::borrowed_range<Range>;

}  // namespace varnel::tz
