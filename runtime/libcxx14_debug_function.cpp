// libc++ 14 calls its checked mode's handler through the pointer
// std::__libcpp_debug_function, which its compiled library defines (its
// DebugMode.rst documents setting the pointer, not defining it). The musl
// build links no C++ library, so the pointer is defined here,
// constant-initialised to a handler that stops the program: a fact of
// libc++ 14 that cmake/libcxx_on_musl.cmake names and proves at configure.
#include <__debug>

#include "runtime/failed_check.h"

namespace {

[[noreturn]] void stop_at_failed_libcxx_check(const std::__libcpp_debug_info& info) {
  varnel::runtime::stop_at_failed_check("%s", info.__msg_);
}

}  // namespace

_LIBCPP_BEGIN_NAMESPACE_STD
// NOLINTNEXTLINE(cert-dcl58-cpp): libc++ declares this pointer for its users to define or set
constinit __libcpp_debug_function_type __libcpp_debug_function = &stop_at_failed_libcxx_check;
_LIBCPP_END_NAMESPACE_STD
