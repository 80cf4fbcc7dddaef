// What happens when a check of libc++'s checked mode fails in the musl build:
// an index past the end of a span, string_view or array, the value of an
// empty optional. The program then names the failed check on standard error
// and aborts, rather than read or write out of bounds:
//
//   varnel: standard library check failed: span<T>[] index out of bounds
//
// libc++ 14 calls its handler through the pointer std::__libcpp_debug_function,
// which its compiled library defines. The musl build links no C++ library, so
// the pointer is defined here, constant-initialised to the handler below.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>

#if !defined(_LIBCPP_VERSION) || _LIBCPP_VERSION < 14000 || _LIBCPP_VERSION >= 15000
#error "the checked mode's handler is written for libc++ 14"
#endif

namespace {

[[noreturn]] void stop_at_failed_check(const std::__libcpp_debug_info& info) {
  constexpr std::string_view lead = "varnel: standard library check failed: ";
  std::array<char, 256> text{};
  const std::string_view message = info.__msg_ != nullptr ? info.__msg_ : "(no message)";
  const std::size_t message_size = std::min(message.size(), text.size() - lead.size() - 1);
  std::memcpy(text.data(), lead.data(), lead.size());
  std::memcpy(text.data() + lead.size(), message.data(), message_size);
  text[lead.size() + message_size] = '\n';
  static_cast<void>(::write(2, text.data(), lead.size() + message_size + 1));
  std::abort();
}

}  // namespace

_LIBCPP_BEGIN_NAMESPACE_STD
// NOLINTNEXTLINE(cert-dcl58-cpp): libc++ declares this pointer for its users to define or set
constinit __libcpp_debug_function_type __libcpp_debug_function = &stop_at_failed_check;
_LIBCPP_END_NAMESPACE_STD
