// libFuzzer target: any text as a footer rule. A rule that parses has
// offsets within the format's bounds and answers at any instant with one of
// them. The text as a zone file's footer, between newlines, gives the rule
// its part before any newline gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "tests/support/sample_instants.h"
#include "tests/support/sound_offsets.h"
#include "timezone/posix_rule.h"

namespace {

void check(const varnel::tz::PosixRule& rule, std::int64_t instant) {
  const std::int32_t offset = rule.utc_offset_at(instant);
  if (offset != rule.standard_offset && !(rule.has_daylight && offset == rule.daylight_offset)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto rule = varnel::tz::parse_posix_rule(text);
  std::vector<std::byte> footer{std::byte{'\n'}};
  for (std::size_t i = 0; i < size; ++i) footer.push_back(static_cast<std::byte>(data[i]));
  footer.push_back(std::byte{'\n'});
  const auto footer_rule = varnel::tz::parse_footer_rule(footer);
  const auto first_line = varnel::tz::parse_posix_rule(text.substr(0, text.find('\n')));
  if (footer_rule.has_value() != first_line.has_value() ||
      (footer_rule && (footer_rule->standard_offset != first_line->standard_offset ||
                       footer_rule->daylight_offset != first_line->daylight_offset ||
                       footer_rule->has_daylight != first_line->has_daylight))) {
    std::abort();
  }
  if (!rule) return 0;
  for (const std::int32_t offset : {rule->standard_offset, rule->daylight_offset}) {
    if (offset < -varnel::test::max_rule_offset || offset > varnel::test::max_rule_offset) std::abort();
  }
  for (const std::int64_t instant : varnel::test::sample_instants) check(*rule, instant);
  // An instant the input chooses: its first 8 bytes.
  if (size >= 8) {
    std::int64_t chosen = 0;
    std::memcpy(&chosen, data, 8);
    check(*rule, chosen);
  }
  return 0;
}
