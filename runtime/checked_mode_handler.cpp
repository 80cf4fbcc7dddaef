// libc++ 14 calls its checked mode's handler through the pointer
// std::__libcpp_debug_function, which its compiled library defines. The musl
// build links no C++ library, so the pointer is defined here,
// constant-initialised to a handler that stops the program.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "runtime/failed_check.h"

#if !defined(_LIBCPP_VERSION) || _LIBCPP_VERSION < 14000 || _LIBCPP_VERSION >= 15000
#error "the checked mode's handler is written for libc++ 14"
#endif

namespace varnel::runtime {

void stop_at_failed_check(const char* message) {
  constexpr std::string_view lead = "varnel: standard library check failed: ";
  std::array<char, 256> text{};
  const std::string_view what = message != nullptr ? message : "(no message)";
  const std::size_t what_size = std::min(what.size(), text.size() - lead.size() - 1);
  std::memcpy(text.data(), lead.data(), lead.size());
  std::memcpy(text.data() + lead.size(), what.data(), what_size);
  text[lead.size() + what_size] = '\n';
  static_cast<void>(::write(2, text.data(), lead.size() + what_size + 1));
  std::abort();
}

}  // namespace varnel::runtime

namespace {

[[noreturn]] void stop_at_failed_libcxx_check(const std::__libcpp_debug_info& info) {
  varnel::runtime::stop_at_failed_check(info.__msg_);
}

}  // namespace

_LIBCPP_BEGIN_NAMESPACE_STD
// NOLINTNEXTLINE(cert-dcl58-cpp): libc++ declares this pointer for its users to define or set
constinit __libcpp_debug_function_type __libcpp_debug_function = &stop_at_failed_libcxx_check;
_LIBCPP_END_NAMESPACE_STD
