// What the musl build does when a check of libc++'s checked mode fails (an
// index past the end of a span, string_view or array, the value of an empty
// optional): it names the failed check on standard error, in one line of at
// most 256 bytes, and aborts, rather than read or write out of bounds.
//
//   varnel: standard library check failed: span<T>[] index out of bounds
#pragma once

namespace varnel::runtime {

// `message` may be null: the line then reads "(no message)".
[[noreturn]] void stop_at_failed_check(const char* message);

}  // namespace varnel::runtime
