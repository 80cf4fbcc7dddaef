// libc++ 15 calls std::__libcpp_verbose_abort, with a printf format, when a
// check fails; its compiled library defines it, and a program may define it
// instead (its UsingLibcxx.rst, on the "safe libc++" mode).
// The musl build links no C++ library, so it is defined here. Later versions
// call the macro that failed_check.h defines.
#include <__verbose_abort>
#include <cstdarg>

#include "runtime/failed_check.h"

_LIBCPP_BEGIN_NAMESPACE_STD
// NOLINTNEXTLINE(cert-dcl58-cpp,cert-dcl50-cpp): libc++ declares this printf-like function for its users to define
void __libcpp_verbose_abort(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  varnel::runtime::stop_at_failed_check_with(format, arguments);
}
_LIBCPP_END_NAMESPACE_STD
