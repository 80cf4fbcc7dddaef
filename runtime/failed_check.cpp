#include "runtime/failed_check.h"

#include <unistd.h>

#include <array>
#include <cstdarg>
#include <cstddef>
#include <cstdlib>
#include <string_view>

namespace varnel::runtime {
namespace {

constexpr std::size_t max_line = 256;

// Appends to a line of fixed size, dropping what does not fit; the last
// byte is kept for the newline.
class Line {
 public:
  void append(std::string_view text) {
    for (const char c : text) {
      if (size_ + 1 < text_.size()) text_[size_++] = c;
    }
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

  // The line with one newline at its end, whether or not the text had one.
  std::string_view finish() {
    if (size_ > 0 && text_[size_ - 1] == '\n') --size_;
    text_[size_++] = '\n';
    return {text_.data(), size_};
  }

 private:
  std::array<char, max_line> text_{};
  std::size_t size_ = 0;
};

}  // namespace

void stop_at_failed_check_with(const char* format, std::va_list arguments) noexcept {
  Line line;
  line.append("varnel: standard library check failed: ");
  if (format == nullptr) line.append("(no message)");
  for (std::string_view rest = format != nullptr ? format : ""; !rest.empty();) {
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
  const std::string_view text = line.finish();
  static_cast<void>(::write(2, text.data(), text.size()));
  std::abort();
}

// NOLINTNEXTLINE(cert-dcl50-cpp): printf-like, as libc++ calls it
void stop_at_failed_check(const char* format, ...) noexcept {
  std::va_list arguments;
  va_start(arguments, format);
  stop_at_failed_check_with(format, arguments);
}

}  // namespace varnel::runtime
