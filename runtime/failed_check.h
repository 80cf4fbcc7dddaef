// What the musl build does when a check of libc++'s checked mode fails (an
// index past the end of a span, string_view or array, the value of an empty
// optional): it names the failed check on standard error, in one line of at
// most 256 bytes, and aborts, rather than read or write out of bounds.
//
//   varnel: standard library check failed: span<T>[] index out of bounds
//
// libc++ reaches it through the entry point its version calls (cmake/libcxx.cmake
// says which): libcxx_debug_function.cpp for libc++ 14,
// libcxx_verbose_abort.cpp from 15 on.
#pragma once

#include <cstddef>

namespace varnel::runtime {

inline constexpr std::size_t max_failed_check_line = 256;

// `message` may be null: the line then reads "(no message)".
[[noreturn]] void stop_at_failed_check(const char* message);

}  // namespace varnel::runtime
