#include "zonearchive/slim_zone_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/zone_comparison.h"
#include "tests/support/zone_file_writer.h"
#include "timezone/civil_time.h"
#include "timezone/tzif_format.h"
#include "timezone/zone_file.h"

namespace varnel::zonearchive {
namespace {

using tz::find_zone_file_parts;
using tz::parse_posix_rule;

using test::BlockLayout;
using test::ZoneFileLayout;
using tz::parse_zone_file;

constexpr const char* rule_since_2007 = "EST5EDT,M3.2.0,M11.1.0";
constexpr std::size_t smallest_first_block = tz::tzif::header_size + tz::tzif::type_record_size + 1;

// The transitions `rule` makes from `first` to `last` year: into type
// `daylight` at each start of daylight time, into `standard` at each end.
void add_rule_transitions(BlockLayout& block, const char* rule, std::int64_t first, std::int64_t last,
                          std::uint8_t daylight, std::uint8_t standard) {
  const auto parsed = parse_posix_rule(rule);
  ASSERT_TRUE(parsed);
  for (std::int64_t year = first; year <= last; ++year) {
    const auto changes = parsed->changes_in_year(year);
    block.transitions.push_back({changes.daylight_start, daylight});
    block.transitions.push_back({changes.daylight_end, standard});
  }
}

// Eastern time as a "fat" file has it: a version 1 block of its own, local
// mean time until 1883, the rule of 1987 to 2006, and the rule of 2007 on,
// listed up to 2037 though the footer gives those years anyway; the last
// years enter a daylight type of their own. Standard and daylight
// indicators, as the database's compiler writes them.
ZoneFileLayout fat_eastern() {
  ZoneFileLayout layout;
  BlockLayout& block = layout.data;
  block.types = {{-17762, 0, 0}, {-14400, 1, 4}, {-18000, 0, 8}, {-14400, 1, 4}};
  block.names = std::string("LMT\0EDT\0EST\0", 12);
  block.standard_indicators = 4;
  block.ut_indicators = 4;
  block.transitions = {{-2717650800, 2}};
  add_rule_transitions(block, "EST5EDT,M4.1.0,M10.5.0", 1987, 2006, 1, 2);
  add_rule_transitions(block, rule_since_2007, 2007, 2033, 1, 2);
  add_rule_transitions(block, rule_since_2007, 2034, 2037, 3, 2);
  layout.first = block;
  layout.first.transitions.clear();  // four-byte times would not reach 1883
  layout.footer = rule_since_2007;
  return layout;
}

std::size_t transitions_of(const std::vector<std::byte>& file) { return parse_zone_file(file)->transition_count(); }

TEST(SlimZoneFile, DropsWhatTheRuleGivesAndAnswersTheSame) {
  const auto fat = test::write_zone_file(fat_eastern());
  const auto slim = slim_zone_file(fat);
  const auto fat_zone = parse_zone_file(fat);
  const auto slim_zone = parse_zone_file(slim);
  ASSERT_TRUE(fat_zone && slim_zone);
  // Kept: local mean time's end, 1987 to 2006 and the first start of 2007:
  // the rule would have ended 2006's daylight time a week late.
  EXPECT_EQ(slim_zone->transition_count(), 1U + 2 * 20 + 1);
  EXPECT_EQ(slim_zone->transition_time(slim_zone->transition_count() - 1), 1173596400);  // 2007-03-11 07:00 UTC
  EXPECT_EQ(find_zone_file_parts(slim)->skipped.size(), smallest_first_block);
  EXPECT_EQ(slim_zone->type_count(), 3U);  // the daylight type of the last years went with them
  EXPECT_EQ(test::first_difference(*fat_zone, *slim_zone), std::nullopt);
  EXPECT_LT(slim.size(), fat.size() / 2);
}

TEST(SlimZoneFile, KeepsWhatTheRuleDoesNotGive) {
  // A footer that disagrees with every listed year: every transition stays.
  ZoneFileLayout other_rule = fat_eastern();
  other_rule.footer = "EST5EDT,M4.1.0,M10.5.0";
  // No footer: the last transition's type stays in force, and none can go.
  ZoneFileLayout no_footer = fat_eastern();
  no_footer.footer = std::nullopt;
  for (const auto& layout : {other_rule, no_footer}) {
    const auto fat = test::write_zone_file(layout);
    const auto slim = slim_zone_file(fat);
    EXPECT_EQ(transitions_of(slim), transitions_of(fat));
    EXPECT_EQ(test::first_difference(*parse_zone_file(fat), *parse_zone_file(slim)), std::nullopt);
  }
  // Every transition the rule's: one stays, so that the file still says when
  // the zone's first type ends.
  ZoneFileLayout all_rule;
  all_rule.data.types = {{-18000, 0, 0}, {-14400, 1, 4}};
  all_rule.data.names = std::string("EST\0EDT\0", 8);
  add_rule_transitions(all_rule.data, rule_since_2007, 2007, 2037, 1, 0);
  all_rule.footer = rule_since_2007;
  const auto fat = test::write_zone_file(all_rule);
  const auto slim = slim_zone_file(fat);
  EXPECT_EQ(transitions_of(slim), 1U);
  EXPECT_EQ(test::first_difference(*parse_zone_file(fat), *parse_zone_file(slim)), std::nullopt);
}

TEST(SlimZoneFile, StoresSlimAndVersionOneFilesAsTheyStand) {
  // Slim already: the smallest first block, as the database's compiler
  // writes it, whatever transitions its compiler chose to keep.
  ZoneFileLayout slim_layout = fat_eastern();
  slim_layout.first = BlockLayout{};
  slim_layout.first.names = std::string(1, '\0');
  const auto already_slim = test::write_zone_file(slim_layout);
  ASSERT_EQ(find_zone_file_parts(already_slim)->skipped.size(), smallest_first_block);
  EXPECT_EQ(slim_zone_file(already_slim), already_slim);
  // Version 1: its only block is its data, and it has no rule.
  const auto version_one = test::write_zone_file(test::eastern_block(), '\0');
  EXPECT_EQ(slim_zone_file(version_one), version_one);
}

}  // namespace
}  // namespace varnel::zonearchive
