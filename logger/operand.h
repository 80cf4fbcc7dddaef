// One operand of a logged line: text, written unchanged, or an integer,
// written in decimal.
//
//   print_line("retries", 3, "of", 5)  ->  "retries 3 of 5"
#pragma once

#include <array>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <string_view>

namespace varnel::log {

class Operand {
 public:
  template <typename Text>
  requires std::convertible_to<const Text&, std::string_view> Operand(const Text& text)
      : text_(text) {}  // NOLINT(google-explicit-constructor): operands convert implicitly

  template <std::integral Integer>
  requires(!std::same_as<Integer, bool> && !std::same_as<Integer, char>)
      Operand(Integer value) {  // NOLINT(google-explicit-constructor): operands convert implicitly
    const auto end = std::to_chars(digits_.data(), digits_.data() + digits_.size(), value).ptr;
    text_ = {digits_.data(), static_cast<std::size_t>(end - digits_.data())};
  }

  Operand(const Operand&) = delete;
  Operand& operator=(const Operand&) = delete;
  ~Operand() = default;

  [[nodiscard]] std::string_view text() const { return text_; }

 private:
  std::string_view text_;
  std::array<char, 20> digits_{};  // room for any 64-bit integer with its sign
};

}  // namespace varnel::log
