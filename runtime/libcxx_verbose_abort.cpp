// From libc++ 15 on, a failed check calls std::__libcpp_verbose_abort with a
// printf format: "%s:%d: assertion %s failed: %s" up to 17, "%s" with the
// whole message from 18 on, and "%s" or plain text where the code under
// -fno-exceptions would have thrown. libc++'s compiled library defines it,
// and lets programs define it instead; the musl build links no C++ library,
// so it is defined here. It formats only what libc++ passes (%s and %d), to
// keep musl's stdio, and the work it adds at exit, out of the program.
#include <__verbose_abort>
#include <array>
#include <cstdarg>
#include <cstddef>
#include <string_view>

#include "runtime/failed_check.h"

namespace {

// Appends to a line of fixed size, dropping what does not fit.
class Line {
 public:
  void append(std::string_view text) {
    for (const char c : text) {
      if (size_ + 1 < text_.size()) text_[size_++] = c;
    }
    text_[size_] = '\0';
  }

  void append_decimal(int value) {
    std::array<char, 12> digits{};  // a sign and ten digits
    std::size_t start = digits.size();
    // Negated one digit at a time, so that INT_MIN does not overflow.
    const bool negative = value < 0;
    do {
      const int digit = value % 10;
      digits[--start] = static_cast<char>('0' + (negative ? -digit : digit));
      value /= 10;
    } while (value != 0);
    if (negative) digits[--start] = '-';
    append(std::string_view(digits.data() + start, digits.size() - start));
  }

  // The line without a last newline, which the failed check's line adds.
  const char* text() {
    if (size_ > 0 && text_[size_ - 1] == '\n') text_[--size_] = '\0';
    return text_.data();
  }

 private:
  std::array<char, varnel::runtime::max_failed_check_line> text_{};
  std::size_t size_ = 0;
};

}  // namespace

_LIBCPP_BEGIN_NAMESPACE_STD
// noexcept where libc++'s declaration is (cmake/libcxx.cmake).
// NOLINTNEXTLINE(cert-dcl58-cpp,cert-dcl50-cpp): libc++ declares this printf-like function for its users to define
void __libcpp_verbose_abort(const char* format, ...) VARNEL_VERBOSE_ABORT_NOEXCEPT {
  Line line;
  std::va_list arguments;
  va_start(arguments, format);
  for (std::string_view rest = format != nullptr ? format : "(no message)"; !rest.empty();) {
    const std::size_t percent = rest.find('%');
    line.append(rest.substr(0, percent));
    if (percent == std::string_view::npos || percent + 1 == rest.size()) break;
    const char conversion = rest[percent + 1];
    if (conversion == 's') {
      const char* text = va_arg(arguments, const char*);
      line.append(text != nullptr ? text : "(null)");
    } else if (conversion == 'd') {
      line.append_decimal(va_arg(arguments, int));
    } else if (conversion == '%') {
      line.append("%");
    } else {
      line.append(rest.substr(percent, 2));  // one libc++ does not use, as it stands
    }
    rest.remove_prefix(percent + 2);
  }
  va_end(arguments);
  varnel::runtime::stop_at_failed_check(line.text());
}
_LIBCPP_END_NAMESPACE_STD
