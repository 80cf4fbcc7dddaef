// What the musl build does when a check of libc++'s checked mode fails (an
// index past the end of a span, string_view or array, the value of an empty
// optional), where the libc++ in use lets the program say: it names the
// failed check on standard error, in one line of at most 256 bytes, and
// aborts, rather than read or write out of bounds.
//
//   varnel: standard library check failed: span<T>[] index out of bounds
//
// The build includes this header before anything else in every shipped
// source (cmake/musl.cmake), so that libc++ from 16 on calls the handler
// through _LIBCPP_VERBOSE_ABORT, the macro its documentation lets a program
// define (UsingLibcxx.rst, "Overriding the default termination handler").
// It therefore includes no header: a libc++ header included first would
// define the macro itself. libc++ 14 and 15 reach the handler through entry
// points of their own (libcxx14_debug_function.cpp,
// libcxx15_verbose_abort.cpp).
#pragma once

namespace varnel::runtime {

// Formats as printf does, for what libc++ passes: %s (a null text reads
// "(null)"), %d and %%; any other conversion is written as it stands. A null
// format reads "(no message)"; a line that would be longer than 256 bytes is
// cut to fit.
[[noreturn, gnu::format(printf, 1, 2)]] void stop_at_failed_check(const char* format, ...) noexcept;
// The same with the arguments in a va_list (std::va_list, which needs a
// header).
[[noreturn, gnu::format(printf, 1, 0)]] void stop_at_failed_check_with(const char* format,
                                                                       __builtin_va_list arguments) noexcept;

}  // namespace varnel::runtime

// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,cppcoreguidelines-macro-usage): libc++'s name
#define _LIBCPP_VERBOSE_ABORT(...) ::varnel::runtime::stop_at_failed_check(__VA_ARGS__)
