// Writing integers in decimal, done by the program itself: the shipped build
// links no C++ library, and integer std::to_chars lives in one.
//
//   put_decimal(out, -42)     writes "-42"
//   put_decimal(out, 7, 4)    writes "0007"
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>

namespace varnel::log {

// The longest text put_decimal writes without padding: a sign and 19
// digits, or the 20 digits of 2^64 - 1.
inline constexpr std::size_t max_decimal_size = 20;

// `magnitude` at `out`, after a minus sign when `negative`, its digits
// zero-padded on the left to at least `width` (0 to 20); returns the end.
char* put_decimal_magnitude(char* out, bool negative, std::uint64_t magnitude, int width);

// Any integer of up to 64 bits, as put_decimal_magnitude writes it.
template <std::integral Integer>
requires(sizeof(Integer) <= sizeof(std::uint64_t)) char* put_decimal(char* out, Integer value, int width = 1) {
  if constexpr (std::signed_integral<Integer>) {
    // An std::int8_t is a signed char: here it is a number, as it is meant.
    const auto wide = static_cast<std::int64_t>(value);  // NOLINT(bugprone-signed-char-misuse,cert-str34-c)
    const auto bits = static_cast<std::uint64_t>(wide);  // two's complement, so -bits is the magnitude
    return put_decimal_magnitude(out, wide < 0, wide < 0 ? std::uint64_t{0} - bits : bits, width);
  } else {
    return put_decimal_magnitude(out, false, static_cast<std::uint64_t>(value), width);
  }
}

}  // namespace varnel::log
