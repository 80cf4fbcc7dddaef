#include "timezone/lazy_rule.h"

#include <gtest/gtest.h>

#include <array>
#include <latch>
#include <string_view>
#include <thread>
#include <vector>

namespace varnel::tz {
namespace {

constexpr std::array<std::int64_t, 4> instants{1909224000,  // 2030-07-01 12:00 UTC: daylight time in New York
                                               1893499200,  // 2030-01-01 12:00 UTC: standard time
                                               -4102444800, 4102444800};

// What a rule parsed on the spot answers, or nothing.
std::optional<LocalTimeType> expected(std::string_view text, std::int64_t instant) {
  const auto rule = parse_posix_rule(text);
  if (!rule) return std::nullopt;
  return rule->local_time_type_at(instant);
}

// A footer as a zone file ends: the rule between two newlines.
std::vector<std::byte> footer_of(std::string_view text) {
  std::vector<std::byte> footer{std::byte{'\n'}};
  for (const char c : text) footer.push_back(static_cast<std::byte>(c));
  footer.push_back(std::byte{'\n'});
  return footer;
}

bool same(const std::optional<LocalTimeType>& a, const std::optional<LocalTimeType>& b) {
  return a.has_value() == b.has_value() && (!a || (a->utc_offset == b->utc_offset && a->is_daylight == b->is_daylight));
}

// The first lookup finds the footer's rule, parses it and keeps the
// result, rule or none; later ones, and copies, answer from it as the parse
// would. (Footers of other shapes are the zone file tests'.)
TEST(LazyRule, AnswersAsTheParseDoesBeforeAndAfterKeepingIt) {
  for (const std::string_view text : {"EST5EDT,M3.2.0,M11.1.0", "<+0330>-3:30", "EST5EDT,M3.2.0", ""}) {
    SCOPED_TRACE(text);
    const auto footer = footer_of(text);
    const LazyRule rule(footer);
    for (int round = 0; round < 2; ++round) {
      for (const std::int64_t instant : instants) {
        EXPECT_TRUE(same(rule.local_time_type_at(instant), expected(text, instant))) << instant;
      }
      EXPECT_EQ(rule.get().has_value(), parse_posix_rule(text).has_value());
    }
    const LazyRule copy = rule;  // NOLINT(performance-unnecessary-copy-initialization): the copy is tested
    LazyRule assigned;
    assigned = rule;
    for (const std::int64_t instant : instants) {
      EXPECT_TRUE(same(copy.local_time_type_at(instant), expected(text, instant)));
      EXPECT_TRUE(same(assigned.local_time_type_at(instant), expected(text, instant)));
    }
  }
}

// Threads that share one rule and all ask at once, before anything is kept,
// all get the parse's answer (the thread sanitizer build checks the
// publication).
TEST(LazyRule, ThreadsSharingOneAllGetTheParsedAnswer) {
  constexpr std::string_view text = "EST5EDT,M3.2.0,M11.1.0";
  constexpr int threads = 8;
  const auto footer = footer_of(text);
  for (int trial = 0; trial < 20; ++trial) {
    const LazyRule rule(footer);
    std::latch start(threads);
    std::vector<int> wrong(threads);
    std::vector<std::thread> askers;
    for (int i = 0; i < threads; ++i) {
      askers.emplace_back([&, i] {
        start.arrive_and_wait();
        for (const std::int64_t instant : instants) {
          if (!same(rule.local_time_type_at(instant), expected(text, instant))) ++wrong[static_cast<std::size_t>(i)];
        }
      });
    }
    for (auto& asker : askers) asker.join();
    for (const int count : wrong) EXPECT_EQ(count, 0);
  }
}

}  // namespace
}  // namespace varnel::tz
