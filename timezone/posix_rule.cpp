#include "timezone/posix_rule.h"

#include <algorithm>
#include <array>
#include <limits>

#include "timezone/civil_time.h"

namespace varnel::tz {
namespace {

constexpr std::int32_t seconds_per_hour = 3600;
// What the reader's steps return for "not there": a number is never
// negative, and a duration is at most 167 hours either way.
constexpr int no_number = -1;
constexpr std::int32_t no_duration = std::numeric_limits<std::int32_t>::min();

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Reads the rule string left to right; every step either consumes what it
// expects or reports failure without consuming. A zone's rule is read at
// its first lookup after the last transition (lazy_rule.h), inside the
// logger's lock when the zone is the local one, so the reader works on
// plain pointers and looks at each character once.
class RuleReader {
 public:
  // Where the rule ends: at the end of the text, or for a footer's rule at
  // its closing newline (no class of rule characters holds '\n').
  enum class End : std::uint8_t { text, newline };

  RuleReader(std::string_view text, End end) : next_(text.data()), end_(text.data() + text.size()), ends_at_(end) {}

  [[nodiscard]] bool at_end() const { return ends_at_ == End::text ? next_ == end_ : next_ != end_ && *next_ == '\n'; }
  // The character `ahead` of the next, or '\0' past the end, which no
  // class of rule characters holds.
  [[nodiscard]] char peek(std::size_t ahead = 0) const {
    return ahead < static_cast<std::size_t>(end_ - next_) ? next_[ahead] : '\0';
  }
  [[nodiscard]] bool next_is_offset() const { return is_digit(peek()) || peek() == '+' || peek() == '-'; }

  bool skip(char c) {
    if (next_ == end_ || *next_ != c) return false;
    ++next_;
    return true;
  }

  // A zone name: three or more letters, or three or more letters, digits,
  // '+' and '-' between angle brackets. Only its presence matters here.
  bool name() {
    std::size_t length = 0;
    if (skip('<')) {
      while (is_alpha(peek(length)) || is_digit(peek(length)) || peek(length) == '+' || peek(length) == '-') ++length;
      if (length < 3 || peek(length) != '>') return false;
      next_ += length + 1;
      return true;
    }
    while (is_alpha(peek(length))) ++length;
    if (length < 3) return false;
    next_ += length;
    return true;
  }

  // Up to `max_digits` (at most 3) decimal digits, at least one, no
  // greater than `max`; no_number when there are none, more, or too much.
  int number(std::size_t max_digits, int max) {
    std::size_t length = 0;
    int value = 0;
    for (; length < max_digits && is_digit(peek(length)); ++length) value = value * 10 + (peek(length) - '0');
    if (length == 0 || is_digit(peek(length)) || value > max) return no_number;
    next_ += length;
    return value;
  }

  // [+|-]hh[:mm[:ss]] as signed seconds, hours at most `max_hours`;
  // no_duration when it is not one.
  std::int32_t signed_duration(int max_hours) {
    const bool negative = skip('-');
    if (!negative) skip('+');
    const int hours = number(3, max_hours);
    if (hours == no_number) return no_duration;
    std::int32_t seconds = hours * seconds_per_hour;
    for (const int scale : {60, 1}) {
      if (!skip(':')) break;
      const int part = number(2, 59);
      if (part == no_number) return no_duration;
      seconds += part * scale;
    }
    return negative ? -seconds : seconds;
  }

  // A change date and its optional /time into `rule`; false when there is
  // none.
  bool change_rule(ChangeRule& rule) {
    if (skip('J')) {
      const int day = number(3, 365);
      if (day < 1) return false;
      rule.kind = ChangeRule::Kind::julian_day;
      rule.day = static_cast<std::uint16_t>(day);
    } else if (skip('M')) {
      const int month = number(2, 12);
      if (month < 1 || !skip('.')) return false;
      const int week = number(1, 5);
      if (week < 1 || !skip('.')) return false;
      const int weekday = number(1, 6);
      if (weekday == no_number) return false;
      rule.kind = ChangeRule::Kind::month_week_day;
      rule.month = static_cast<std::uint8_t>(month);
      rule.week = static_cast<std::uint8_t>(week);
      rule.day = static_cast<std::uint16_t>(weekday);
    } else {
      const int day = number(3, 365);
      if (day == no_number) return false;
      rule.kind = ChangeRule::Kind::zero_based_day;
      rule.day = static_cast<std::uint16_t>(day);
    }
    rule.time = 2 * seconds_per_hour;
    if (skip('/')) {
      rule.time = signed_duration(167);
      if (rule.time == no_duration) return false;
    }
    return true;
  }

 private:
  const char* next_;
  const char* end_;
  End ends_at_;
};

// A year as the change rules see it: its number, its first day (days since
// 1970-01-01) and whether it has 29 February.
struct Year {
  std::int64_t number;
  std::int64_t first_day;
  bool leap;

  [[nodiscard]] std::int64_t length() const { return leap ? 366 : 365; }
  [[nodiscard]] Year next() const { return {number + 1, first_day + length(), is_leap_year(number + 1)}; }
  [[nodiscard]] Year previous() const {
    const bool previous_leap = is_leap_year(number - 1);
    return {number - 1, first_day - (previous_leap ? 366 : 365), previous_leap};
  }
};

Year year_number(std::int64_t number) { return {number, days_from_civil(number, 1, 1), is_leap_year(number)}; }

// The index of a rule's month into the tables of a common year's months
// (civil_time.h). The parser allows only months 1 to 12; the bound also
// shows the compiler the index is in range.
std::size_t month_index(const ChangeRule& rule) { return std::min<std::size_t>(rule.month - 1U, 11); }

// The day (days since 1970-01-01) on which `rule` falls in `year`. The day
// lies from the year's first day to the next year's (day 365 of a common
// year, counted from 0, is the next 1 January).
std::int64_t change_day(const ChangeRule& rule, const Year& year) {
  switch (rule.kind) {
    case ChangeRule::Kind::julian_day:
      return year.first_day + rule.day - 1 + ((rule.day >= 60 && year.leap) ? 1 : 0);
    case ChangeRule::Kind::zero_based_day:
      return year.first_day + rule.day;
    case ChangeRule::Kind::month_week_day:
      break;
  }
  const std::size_t month = month_index(rule);
  const int leap_day = year.leap ? 1 : 0;
  const std::int64_t first = year.first_day + common_days_before_month[month] + (month >= 2 ? leap_day : 0);
  const auto first_weekday = static_cast<int>(floor_mod(first + 4, 7));  // 1970-01-01 was a Thursday
  int day = 1 + (rule.day - first_weekday + 7) % 7 + (rule.week - 1) * 7;
  if (day > common_month_lengths[month] + (month == 1 ? leap_day : 0)) day -= 7;
  return first + day - 1;
}

// When `rule` changes the time in `year`, in seconds from the start of day
// `day` (since 1970-01-01), `offset_before` being the offset it changes
// from. Counted from a day near the change, never from the epoch, so that
// no change of a year around any std::int64_t instant overflows.
std::int64_t change_from_day(const ChangeRule& rule, const Year& year, std::int32_t offset_before, std::int64_t day) {
  return (change_day(rule, year) - day) * seconds_per_day + rule.time - offset_before;
}

// A change of one kind (daylight time's start, or its end) at or before an
// instant: the year whose change it is, and when it comes, in seconds from
// the start of the instant's day.
struct PastChange {
  std::int64_t year;
  std::int64_t when;
};

// The latest change by `rule` at or before second `second` of day `day`,
// whose year in standard time is `year`. A change lies within ten days of
// its own year (a date up to the next 1 January, a time of up to 167 hours
// either way, an offset of up to 26 hours), so it is that of the next year,
// of this one or of one of the two before, the earlier of which always lies
// at or before the instant.
PastChange latest_change(const ChangeRule& rule, std::int32_t offset_before, const Year& year, std::int64_t day,
                         std::int64_t second) {
  Year candidate = year.next();
  for (int tried = 0; tried < 3; ++tried) {
    const std::int64_t when = change_from_day(rule, candidate, offset_before, day);
    if (when <= second) return {candidate.number, when};
    candidate = candidate.previous();
  }
  return {candidate.number, change_from_day(rule, candidate, offset_before, day)};
}

}  // namespace

LocalTimeType PosixRule::local_time_type_at(std::int64_t instant) const {
  if (!has_daylight) return {standard_offset, false};
  // Each year's rule starts daylight time and ends it; the year whose start
  // is the latest at or before the instant has daylight time in force unless
  // that year's own end, or a later year's, has come since. So a change
  // carried into the next or the previous year counts for its own year, and
  // a daylight period that reaches past the next year's start (J365/26)
  // runs on into that year's, which is daylight time all year, as RFC 8536
  // section 3.3.1 has it for one that ends where the next begins (J365/25).
  // An end at the instant of its own year's start leaves no daylight time.
  const std::int64_t day = floor_div(instant, seconds_per_day);
  const std::int64_t second = floor_mod(instant, seconds_per_day);
  const CivilYear civil = civil_year_of_day(day_of_seconds(instant, standard_offset));
  const Year year{civil.year, civil.first_day, is_leap_year(civil.year)};
  const PastChange start = latest_change(daylight_start, standard_offset, year, day, second);
  const PastChange end = latest_change(daylight_end, daylight_offset, year, day, second);
  const bool daylight = start.year > end.year || (start.year == end.year && start.when > end.when);
  return daylight ? LocalTimeType{daylight_offset, true} : LocalTimeType{standard_offset, false};
}

PosixRule::YearChanges PosixRule::changes_in_year(std::int64_t year) const {
  const Year y = year_number(year);
  return {change_from_day(daylight_start, y, standard_offset, 0), change_from_day(daylight_end, y, daylight_offset, 0)};
}

namespace {

std::optional<PosixRule> parse_rule(RuleReader& reader) {
  PosixRule rule;
  if (!reader.name()) return std::nullopt;
  const std::int32_t standard_west = reader.signed_duration(24);
  if (standard_west == no_duration) return std::nullopt;
  rule.standard_offset = -standard_west;
  if (reader.at_end()) return rule;

  if (!reader.name()) return std::nullopt;
  rule.has_daylight = true;
  rule.daylight_offset = rule.standard_offset + seconds_per_hour;
  if (reader.next_is_offset()) {
    const std::int32_t daylight_west = reader.signed_duration(24);
    if (daylight_west == no_duration) return std::nullopt;
    rule.daylight_offset = -daylight_west;
  }
  if (reader.at_end()) {
    // No change dates: the customary default, second Sunday of March to
    // first Sunday of November.
    rule.daylight_start = {ChangeRule::Kind::month_week_day, 0, 3, 2, 2 * seconds_per_hour};
    rule.daylight_end = {ChangeRule::Kind::month_week_day, 0, 11, 1, 2 * seconds_per_hour};
    return rule;
  }
  if (!reader.skip(',') || !reader.change_rule(rule.daylight_start) || !reader.skip(',') ||
      !reader.change_rule(rule.daylight_end) || !reader.at_end()) {
    return std::nullopt;
  }
  return rule;
}

}  // namespace

std::optional<PosixRule> parse_posix_rule(std::string_view text) {
  RuleReader reader(text, RuleReader::End::text);
  return parse_rule(reader);
}

std::optional<PosixRule> parse_footer_rule(std::span<const std::byte> footer) {
  if (footer.empty() || footer[0] != std::byte{'\n'}) return std::nullopt;
  RuleReader reader({reinterpret_cast<const char*>(footer.data()) + 1, footer.size() - 1}, RuleReader::End::newline);
  return parse_rule(reader);
}

}  // namespace varnel::tz
