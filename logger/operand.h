// One operand of a logged line: text, written unchanged, or an integer of up
// to 64 bits, written in decimal.
//
//   print_line("retries", 3, "of", 5)  ->  "retries 3 of 5"
//
// A bool or a char would print as a number, which no caller means: such an
// operand does not compile, nor does a literal nullptr. A C string that is a
// null pointer at run time is written "(null)", as printf writes it.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "logger/decimal.h"

namespace varnel::log {

class Operand {
 public:
  template <typename Text>
  requires std::convertible_to<const Text&, std::string_view> Operand(const Text& text)
      : text_(view_of(text)) {}  // NOLINT(google-explicit-constructor): operands convert implicitly
  Operand(std::nullptr_t) = delete;

  template <std::integral Integer>
  requires(!std::same_as<Integer, bool> && !std::same_as<Integer, char> && sizeof(Integer) <= sizeof(std::uint64_t))
      Operand(Integer value) {  // NOLINT(google-explicit-constructor): operands convert implicitly
    text_ = {digits_.data(), static_cast<std::size_t>(put_decimal(digits_.data(), value) - digits_.data())};
  }

  Operand(const Operand&) = delete;
  Operand& operator=(const Operand&) = delete;
  ~Operand() = default;

  [[nodiscard]] std::string_view text() const { return text_; }

 private:
  template <typename Text>
  static std::string_view view_of(const Text& text) {
    if constexpr (std::is_pointer_v<Text>) {
      if (text == nullptr) return "(null)";
    }
    return text;
  }

  std::string_view text_;
  std::array<char, max_decimal_size> digits_{};
};

}  // namespace varnel::log
