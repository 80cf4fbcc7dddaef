#include "timezone/zone_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/zone_file_writer.h"
#include "timezone/tzif_format.h"

namespace varnel::tz {
namespace {

using test::BlockLayout;
using test::eastern_block;
using test::write_zone_file;
using test::ZoneFileLayout;

std::optional<Zone> parse(const std::vector<std::byte>& file) { return parse_zone_file(file); }

TEST(ZoneFile, LoadsEachVersionAndLooksUpTheLatestTransition) {
  for (const char version : {'\0', '2', '3'}) {
    SCOPED_TRACE(testing::Message() << "version " << static_cast<int>(version));
    const auto file = write_zone_file(eastern_block(), version);
    const auto zone = parse(file);
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->transition_count(), 2U);
    EXPECT_EQ(zone->utc_offset_at(999), -18000);
    EXPECT_EQ(zone->utc_offset_at(1000), -14400);
    EXPECT_EQ(zone->utc_offset_at(1999), -14400);
    EXPECT_EQ(zone->utc_offset_at(2000), -18000);
    EXPECT_EQ(zone->utc_offset_at(std::numeric_limits<std::int64_t>::max()), -18000);
    EXPECT_EQ(zone->utc_offset_at(std::numeric_limits<std::int64_t>::min()), -18000);
  }
}

TEST(ZoneFile, VersionTwoReadsItsOwnBlockNotTheFirst) {
  ZoneFileLayout layout;
  layout.first.types = {{3600, 0, 0}};
  layout.first.transitions = {{500, 0}};
  layout.data = eastern_block();
  layout.data.transitions.push_back({std::int64_t{1} << 40, 1});  // beyond 32 bits
  const auto file = write_zone_file(layout);
  const auto zone = parse(file);
  ASSERT_TRUE(zone);
  EXPECT_EQ(zone->transition_count(), 3U);
  EXPECT_EQ(zone->utc_offset_at(600), -18000);
  EXPECT_EQ(zone->utc_offset_at(std::int64_t{1} << 40), -14400);
}

TEST(ZoneFile, AcceptsIndicatorsLeapRecordsAndTrailingVersionOneData) {
  BlockLayout block = eastern_block();
  block.standard_indicators = 2;
  block.ut_indicators = 2;
  block.leap_seconds = 3;
  EXPECT_TRUE(parse(write_zone_file(block, '2')));
  EXPECT_TRUE(parse(write_zone_file(block, '\0')));
  auto extended = write_zone_file(block, '\0');
  extended.insert(extended.end(), 10, std::byte{'x'});  // later format data a version 1 reader ignores
  EXPECT_TRUE(parse(extended));
}

// Leap-second records are read past, not applied: transition times are
// POSIX times, as the Linux clock counts. Here three records add a second
// each before the transition to EDT at 400,000,000; applied, as for a clock
// that counts leap seconds, they would bring it 3 s earlier.
TEST(ZoneFile, LeapSecondRecordsAreReadPastNotApplied) {
  BlockLayout block = eastern_block();
  block.transitions = {{400'000'000, 1}, {500'000'000, 0}};
  block.leap_seconds = 3;  // at 100,000,000, 200,000,000 and 300,000,000 (zone_file_writer.h)
  for (const char version : {'\0', '2'}) {
    const auto file = write_zone_file(block, version);
    const auto zone = parse(file);
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->utc_offset_at(399'999'997), -18000);
    EXPECT_EQ(zone->utc_offset_at(399'999'999), -18000);
    EXPECT_EQ(zone->utc_offset_at(400'000'000), -14400);
  }
}

// A version 1 file has no footer: a rule after its block is data a version
// 1 reader ignores, not the zone's rule.
TEST(ZoneFile, VersionOneHasNoFooter) {
  auto file = write_zone_file(eastern_block(), '\0', std::nullopt);
  for (const char c : std::string("\nEST5EDT,M3.2.0,M11.1.0\n")) file.push_back(static_cast<std::byte>(c));
  const auto zone = parse(file);
  ASSERT_TRUE(zone);
  EXPECT_EQ(zone->utc_offset_at(1909224000), -18000);  // July 2030: still the last transition's EST
}

TEST(ZoneFile, RejectsInconsistentFiles) {
  struct Case {
    const char* name;
    std::function<void(BlockLayout&)> damage;
  };
  const Case cases[] = {
      {"no local time types",
       [](BlockLayout& b) {
         b.types.clear();
         b.transitions.clear();
       }},
      {"type index not below the type count", [](BlockLayout& b) { b.transitions[1].type = 2; }},
      {"equal transition times", [](BlockLayout& b) { b.transitions[1].time = 1000; }},
      {"descending transition times", [](BlockLayout& b) { b.transitions[1].time = 10; }},
      {"name index not below the name byte count", [](BlockLayout& b) { b.types[1].name_index = 8; }},
      {"offset of -2^31", [](BlockLayout& b) { b.types[0].utc_offset = std::numeric_limits<std::int32_t>::min(); }},
      // RFC 8536's range is -89999 to 93599 seconds; 2^31 - 1 would stamp a
      // date 68 years off.
      {"offset of 2^31 - 1", [](BlockLayout& b) { b.types[1].utc_offset = std::numeric_limits<std::int32_t>::max(); }},
      {"offset of 93600", [](BlockLayout& b) { b.types[1].utc_offset = 93'600; }},
      {"offset of -90000", [](BlockLayout& b) { b.types[0].utc_offset = -90'000; }},
      // RFC 8536 section 3.1: isstdcnt and isutcnt are 0 or typecnt.
      {"standard indicators fewer than the types", [](BlockLayout& b) { b.standard_indicators = 1; }},
      {"standard indicators more than the types", [](BlockLayout& b) { b.standard_indicators = 3; }},
      {"UT indicators fewer than the types", [](BlockLayout& b) { b.ut_indicators = 1; }},
      {"UT indicators more than the types", [](BlockLayout& b) { b.ut_indicators = 3; }},
      {"transition count that overflows 32-bit sizes", [](BlockLayout& b) { b.count_overrides[3] = 0xFFFF'FFFFU; }},
      {"type count larger than the file", [](BlockLayout& b) { b.count_overrides[4] = 0x2AAA'AAABU; }},
      {"name count larger than the file", [](BlockLayout& b) { b.count_overrides[5] = 0xFFFF'FFFFU; }},
      {"leap count larger than the file", [](BlockLayout& b) { b.count_overrides[2] = 1; }},
      // 6 * (2^31 + 1) is 6 modulo 2^32: the size of the one type present,
      // had the sizes been reckoned in a 32-bit std::size_t.
      {"type count whose size wraps in 32 bits to that of the types present",
       [](BlockLayout& b) {
         b.transitions.clear();
         b.types.resize(1);
         b.count_overrides[4] = 0x8000'0001U;
       }},
  };
  for (const auto& c : cases) {
    for (const char version : {'\0', '2', '3'}) {
      SCOPED_TRACE(testing::Message() << c.name << ", version " << static_cast<int>(version));
      BlockLayout block = eastern_block();
      c.damage(block);
      EXPECT_FALSE(parse(write_zone_file(block, version, std::nullopt)));
    }
  }
}

// The version 1 block that a version 2 or 3 file skips is sized by its own
// counts, which must fit the file as they stand.
TEST(ZoneFile, RejectsASkippedBlockWhoseSizeWrapsIn32Bits) {
  for (const char version : {'2', '3'}) {
    ZoneFileLayout layout;
    layout.version = version;
    layout.data = eastern_block();
    ASSERT_TRUE(parse(write_zone_file(layout)));
    layout.first.count_overrides[4] = 0x8000'0001U;  // one type present; 6 * (2^31 + 1) is 6 modulo 2^32
    EXPECT_FALSE(parse(write_zone_file(layout))) << "version " << version;
  }
}

TEST(ZoneFile, RejectsBadHeadersAndShortFiles) {
  const auto good = write_zone_file(eastern_block(), '2', std::nullopt);
  ASSERT_TRUE(parse(good));

  for (const char version : {'1', '4', ' ', 'Z'}) {
    auto file = good;
    file[tzif::version_at] = static_cast<std::byte>(version);
    EXPECT_FALSE(parse(file)) << "version byte " << version;
  }
  auto bad_magic = good;
  bad_magic[0] = std::byte{'t'};
  EXPECT_FALSE(parse(bad_magic));

  // The second header must be a header too.
  ZoneFileLayout layout;
  layout.data = eastern_block();
  auto bad_second_magic = write_zone_file(layout);
  const std::size_t second_header = write_zone_file(BlockLayout{}, '\0').size();
  bad_second_magic[second_header] = std::byte{'X'};
  EXPECT_FALSE(parse(bad_second_magic));

  // Every strict prefix of a file without a footer is short.
  for (std::size_t size = 0; size < good.size(); ++size) {
    EXPECT_FALSE(parse_zone_file(std::span(good).first(size))) << "first " << size << " bytes";
  }
}

TEST(ZoneFile, FooterDecidesAfterTheLastTransitionOnlyWhenItParses) {
  const std::int64_t july_2030 = 1909224000;  // 2030-07-01 12:00 UTC
  const std::int64_t january_2030 = 1893499200;
  struct Case {
    std::optional<std::string> footer;
    std::int32_t july;
    std::int32_t january;
  };
  const Case cases[] = {
      {"EST5EDT,M3.2.0,M11.1.0", -14400, -18000},
      {std::nullopt, -18000, -18000},      // no footer at all
      {"", -18000, -18000},                // empty footer
      {"EST5EDT,M3.2.0", -18000, -18000},  // not a rule
      {"not a rule at all", -18000, -18000},
      {"EST5EDT,0/0,J365/26", -14400, -14400},  // daylight time past the next year's start: all year
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.footer.value_or("(none)"));
    const auto file = write_zone_file(eastern_block(), '2', c.footer);
    const auto zone = parse(file);
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->utc_offset_at(july_2030), c.july);
    EXPECT_EQ(zone->utc_offset_at(january_2030), c.january);
    EXPECT_EQ(zone->utc_offset_at(1500), -14400);  // before the last transition the table rules
  }
  // The last transition is in force at its own instant; the footer only
  // after it.
  const auto other_rule_file = write_zone_file(eastern_block(), '2', "<+01>-1");
  const auto other_rule = parse(other_rule_file);
  ASSERT_TRUE(other_rule);
  EXPECT_EQ(other_rule->utc_offset_at(2000), -18000);
  EXPECT_EQ(other_rule->utc_offset_at(2001), 3600);
  // A footer without its closing newline is unreadable, not fatal.
  auto unterminated = write_zone_file(eastern_block(), '2', std::nullopt);
  for (const char c : std::string("\nEST5EDT,M3.2.0,M11.1.0")) unterminated.push_back(static_cast<std::byte>(c));
  ASSERT_TRUE(parse(unterminated));
  EXPECT_EQ(parse(unterminated)->utc_offset_at(july_2030), -18000);
}

// Leap-second records and the indicator arrays lie between the names and
// the footer; skipped by their counts, in both blocks, they leave the footer
// where it is read.
TEST(ZoneFile, ReachesTheFooterPastLeapRecordsAndIndicators) {
  for (const char version : {'2', '3'}) {
    SCOPED_TRACE(version);
    ZoneFileLayout layout;
    layout.version = version;
    layout.first = eastern_block();
    layout.first.leap_seconds = 2;
    layout.first.standard_indicators = 2;
    layout.first.ut_indicators = 2;
    layout.data = eastern_block();
    layout.data.leap_seconds = 3;
    layout.data.standard_indicators = 2;
    layout.data.ut_indicators = 2;
    layout.footer = "EST5EDT,M3.2.0,M11.1.0";
    const auto file = write_zone_file(layout);
    const auto zone = parse(file);
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->utc_offset_at(1909224000), -14400);  // July 2030: the rule's daylight time
    EXPECT_EQ(zone->utc_offset_at(1893499200), -18000);  // January 2030
  }
}

TEST(ZoneFile, KeepsEachTypesOffsetAndDaylightFlag) {
  BlockLayout block;
  // Flags unlike name indices, and offsets at both ends of their range.
  block.types = {{-18000, 0, 4}, {-14400, 1, 0}, {-89'999, 0, 4}, {93'599, 1, 0}};
  block.names = std::string("EST\0EDT\0", 8);
  block.transitions = {{1000, 1}, {2000, 2}, {3000, 3}, {4000, 0}};
  const auto file = write_zone_file(block);
  const auto zone = parse(file);
  ASSERT_TRUE(zone);
  ASSERT_EQ(zone->type_count(), 4U);
  for (std::size_t i = 0; i < block.types.size(); ++i) {
    EXPECT_EQ(zone->type(i).utc_offset, block.types[i].utc_offset) << i;
    EXPECT_EQ(zone->type(i).is_daylight, block.types[i].is_daylight != 0) << i;
  }
}

TEST(ZoneFile, FileWithoutTransitionsUsesItsFirstTypeEvenWithAFooter) {
  BlockLayout block;
  block.types = {{19800, 1, 0}, {3600, 0, 0}};
  const auto file = write_zone_file(block, '2', "CET-1");
  const auto zone = parse(file);
  ASSERT_TRUE(zone);
  for (const std::int64_t t : {std::int64_t{0}, std::int64_t{4'000'000'000}, std::int64_t{-4'000'000'000}}) {
    EXPECT_EQ(zone->utc_offset_at(t), 19800);
  }
}

TEST(ZoneFile, TypeBeforeTheFirstTransition) {
  struct Case {
    const char* name;
    std::vector<test::TypeLayout> types;  // offsets name the types: 100 * index + 100
    std::uint8_t first_entered;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"first type unused by any transition", {{100, 0, 0}, {200, 0, 0}}, 1, 100},
      {"first type unused, even when daylight", {{100, 1, 0}, {200, 0, 0}}, 1, 100},
      {"daylight entered: nearest standard type before it", {{100, 0, 0}, {200, 0, 0}, {300, 1, 0}}, 2, 200},
      {"daylight entered, no standard before it: first standard", {{100, 1, 0}, {200, 1, 0}, {300, 0, 0}}, 1, 300},
      {"standard entered: first standard type", {{100, 1, 0}, {200, 0, 0}, {300, 0, 0}}, 2, 200},
      {"every type daylight: first type", {{100, 1, 0}, {200, 1, 0}}, 1, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BlockLayout block;
    block.types = c.types;
    block.transitions = {{1000, c.first_entered}};
    // The first type is used by a later transition, except where the case
    // says it is unused.
    if (std::string_view(c.name).find("unused") == std::string_view::npos) block.transitions.push_back({2000, 0});
    const auto file = write_zone_file(block);
    const auto zone = parse(file);
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->utc_offset_at(999), c.expected);
    EXPECT_EQ(zone->utc_offset_at(1000), c.types[c.first_entered].utc_offset);
  }
  // A single transition, into the first type, which is daylight time: the
  // first standard type is used before it.
  BlockLayout single;
  single.types = {{100, 1, 0}, {200, 0, 0}};
  single.transitions = {{1000, 0}};
  const auto single_file = write_zone_file(single);
  const auto zone = parse(single_file);
  ASSERT_TRUE(zone);
  EXPECT_EQ(zone->utc_offset_at(999), 200);
  EXPECT_EQ(zone->utc_offset_at(1000), 100);
}

// The type before the first transition over every shape of type list: one
// to four types, each standard or daylight time, the first transition
// entering each of them, and the first type used by a later transition or
// by none. The answer is the rule's as RFC 8536 section 3.2 and the
// program's zone selection state it, worked out here the plain way.
TEST(ZoneFile, TypeBeforeTheFirstTransitionForEveryShapeOfTypeList) {
  std::size_t shapes = 0;
  for (std::size_t count = 1; count <= 4; ++count) {
    for (unsigned daylight_bits = 0; daylight_bits < (1U << count); ++daylight_bits) {
      const auto daylight = [&](std::size_t type) { return ((daylight_bits >> type) & 1U) != 0; };
      for (std::size_t entered = 0; entered < count; ++entered) {
        for (const bool first_used_later : {false, true}) {
          BlockLayout block;
          block.types.clear();
          for (std::size_t type = 0; type < count; ++type) {
            block.types.push_back(
                {static_cast<std::int32_t>(100 * type + 100), daylight(type) ? std::uint8_t{1} : std::uint8_t{0}, 0});
          }
          block.transitions = {{1000, static_cast<std::uint8_t>(entered)}};
          if (first_used_later) block.transitions.push_back({2000, 0});
          // The first type unless a transition uses it; else, when daylight
          // time is entered first, the last standard type before that one;
          // else the first standard type; else the first.
          std::size_t expected = 0;
          if (entered == 0 || first_used_later) {
            std::optional<std::size_t> standard_before;
            for (std::size_t type = 0; type < entered; ++type) {
              if (!daylight(type)) standard_before = type;
            }
            std::optional<std::size_t> first_standard;
            for (std::size_t type = count; type-- > 0;) {
              if (!daylight(type)) first_standard = type;
            }
            if (daylight(entered) && standard_before) {
              expected = *standard_before;
            } else if (first_standard) {
              expected = *first_standard;
            }
          }
          SCOPED_TRACE(testing::Message() << count << " types, daylight bits " << daylight_bits << ", enters "
                                          << entered << (first_used_later ? ", then the first" : ""));
          const auto file = write_zone_file(block);
          const auto zone = parse(file);
          ASSERT_TRUE(zone);
          EXPECT_EQ(zone->utc_offset_at(999), block.types[expected].utc_offset);
          EXPECT_EQ(zone->utc_offset_at(std::numeric_limits<std::int64_t>::min()), block.types[expected].utc_offset);
          EXPECT_EQ(zone->utc_offset_at(1000), block.types[entered].utc_offset);
          ++shapes;
        }
      }
    }
  }
  EXPECT_EQ(shapes, 2U * (1 * 2 + 2 * 4 + 3 * 8 + 4 * 16));
}

// A file without transitions is its first type at every instant, daylight
// time or not, whatever its other types and its footer's rule say.
TEST(ZoneFile, AFileWithoutTransitionsIsItsFirstType) {
  for (const char version : {'\0', '2'}) {
    for (const auto& types : {std::vector<test::TypeLayout>{{3600, 1, 0}, {100, 0, 0}},
                              std::vector<test::TypeLayout>{{3600, 1, 0}, {200, 1, 0}, {100, 0, 0}},
                              std::vector<test::TypeLayout>{{-7200, 0, 0}, {100, 1, 0}}}) {
      SCOPED_TRACE(testing::Message() << "version " << static_cast<int>(version) << ", first " << types[0].utc_offset);
      BlockLayout block;
      block.types = types;
      const auto file = write_zone_file(block, version, version == '\0' ? std::string() : "AAA0BBB,J1/0,J365/24");
      const auto zone = parse(file);
      ASSERT_TRUE(zone);
      for (const std::int64_t t : {std::numeric_limits<std::int64_t>::min(), std::int64_t{0},
                                   std::int64_t{1'784'073'600}, std::numeric_limits<std::int64_t>::max()}) {
        EXPECT_EQ(zone->local_time_type_at(t).utc_offset, types[0].utc_offset) << "at " << t;
        EXPECT_EQ(zone->local_time_type_at(t).is_daylight, types[0].is_daylight != 0) << "at " << t;
      }
    }
  }
}

}  // namespace
}  // namespace varnel::tz
