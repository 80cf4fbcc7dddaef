#include "timezone/posix_rule.h"

#include <array>
#include <charconv>

#include "timezone/civil_time.h"

namespace varnel::tz {
namespace {

constexpr std::int32_t seconds_per_hour = 3600;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Reads the rule string left to right; every step either consumes what it
// expects or reports failure without consuming.
class RuleReader {
 public:
  explicit RuleReader(std::string_view text) : rest_(text) {}

  [[nodiscard]] bool at_end() const { return rest_.empty(); }
  [[nodiscard]] bool next_is(char c) const { return !rest_.empty() && rest_.front() == c; }
  [[nodiscard]] bool next_is_offset() const {
    return !rest_.empty() && (is_digit(rest_.front()) || rest_.front() == '+' || rest_.front() == '-');
  }

  bool skip(char c) {
    if (!next_is(c)) return false;
    rest_.remove_prefix(1);
    return true;
  }

  // A zone name: three or more letters, or three or more letters, digits,
  // '+' and '-' between angle brackets. Only its presence matters here.
  bool name() {
    std::size_t length = 0;
    if (skip('<')) {
      while (length < rest_.size() &&
             (is_alpha(rest_[length]) || is_digit(rest_[length]) || rest_[length] == '+' || rest_[length] == '-')) {
        ++length;
      }
      if (length < 3 || length >= rest_.size() || rest_[length] != '>') return false;
      rest_.remove_prefix(length + 1);
      return true;
    }
    while (length < rest_.size() && is_alpha(rest_[length])) ++length;
    if (length < 3) return false;
    rest_.remove_prefix(length);
    return true;
  }

  // Up to `max_digits` decimal digits, at least one, no greater than `max`.
  std::optional<int> number(std::size_t max_digits, int max) {
    std::size_t length = 0;
    while (length < rest_.size() && length < max_digits && is_digit(rest_[length])) ++length;
    if (length == 0 || (length < rest_.size() && is_digit(rest_[length]))) return std::nullopt;
    int value = 0;
    std::from_chars(rest_.data(), rest_.data() + length, value);
    if (value > max) return std::nullopt;
    rest_.remove_prefix(length);
    return value;
  }

  // [+|-]hh[:mm[:ss]] as signed seconds, hours at most `max_hours`.
  std::optional<std::int32_t> signed_duration(int max_hours) {
    const bool negative = skip('-');
    if (!negative) skip('+');
    const auto hours = number(3, max_hours);
    if (!hours) return std::nullopt;
    std::int32_t seconds = *hours * seconds_per_hour;
    for (const int scale : {60, 1}) {
      if (!skip(':')) break;
      const auto part = number(2, 59);
      if (!part) return std::nullopt;
      seconds += *part * scale;
    }
    return negative ? -seconds : seconds;
  }

  std::optional<ChangeRule> change_rule() {
    ChangeRule rule;
    if (skip('J')) {
      const auto day = number(3, 365);
      if (!day || *day < 1) return std::nullopt;
      rule.kind = ChangeRule::Kind::julian_day;
      rule.day = static_cast<std::uint16_t>(*day);
    } else if (skip('M')) {
      const auto month = number(2, 12);
      if (!month || *month < 1 || !skip('.')) return std::nullopt;
      const auto week = number(1, 5);
      if (!week || *week < 1 || !skip('.')) return std::nullopt;
      const auto weekday = number(1, 6);
      if (!weekday) return std::nullopt;
      rule.kind = ChangeRule::Kind::month_week_day;
      rule.month = static_cast<std::uint8_t>(*month);
      rule.week = static_cast<std::uint8_t>(*week);
      rule.day = static_cast<std::uint16_t>(*weekday);
    } else {
      const auto day = number(3, 365);
      if (!day) return std::nullopt;
      rule.kind = ChangeRule::Kind::zero_based_day;
      rule.day = static_cast<std::uint16_t>(*day);
    }
    rule.time = 2 * seconds_per_hour;
    if (skip('/')) {
      const auto time = signed_duration(167);
      if (!time) return std::nullopt;
      rule.time = *time;
    }
    return rule;
  }

 private:
  std::string_view rest_;
};

// The day (days since 1970-01-01) on which `rule` falls in `year`.
std::int64_t change_day(const ChangeRule& rule, std::int64_t year) {
  const std::int64_t new_year = days_from_civil(year, 1, 1);
  switch (rule.kind) {
    case ChangeRule::Kind::julian_day:
      return new_year + rule.day - 1 + ((rule.day >= 60 && is_leap_year(year)) ? 1 : 0);
    case ChangeRule::Kind::zero_based_day:
      return new_year + rule.day;
    case ChangeRule::Kind::month_week_day:
      break;
  }
  const std::int64_t first = days_from_civil(year, rule.month, 1);
  const auto first_weekday = static_cast<int>(floor_mod(first + 4, 7));  // 1970-01-01 was a Thursday
  int day = 1 + (rule.day - first_weekday + 7) % 7 + (rule.week - 1) * 7;
  if (day > days_in_month(year, rule.month)) day -= 7;
  return first + day - 1;
}

// Instants of changes can lie just beyond the std::int64_t range for
// instants near its ends; they are compared exactly in a wider type.
__extension__ using WideInstant = __int128;

WideInstant change_instant(const ChangeRule& rule, std::int64_t year, std::int32_t offset_before) {
  return static_cast<WideInstant>(change_day(rule, year)) * seconds_per_day + rule.time - offset_before;
}

}  // namespace

std::int32_t PosixRule::utc_offset_at(std::int64_t instant) const {
  if (!has_daylight) return standard_offset;
  // Changes may be shifted up to a week past their day, so the change in
  // force can belong to the year before or after the one the instant falls
  // in. Two years back always holds a change at or before the instant.
  const std::int64_t year = civil_from_seconds(instant, standard_offset).date.year;
  bool found = false;
  WideInstant latest = 0;
  std::int32_t offset = standard_offset;
  for (std::int64_t candidate_year = year - 2; candidate_year <= year + 1; ++candidate_year) {
    const std::array changes = {
        std::pair{change_instant(daylight_start, candidate_year, standard_offset), daylight_offset},
        std::pair{change_instant(daylight_end, candidate_year, daylight_offset), standard_offset},
    };
    // Later changes win ties, so a daylight period that ends exactly where
    // the next one starts is daylight time throughout.
    for (const auto& [when, new_offset] : changes) {
      if (when <= instant && (!found || when >= latest)) {
        found = true;
        latest = when;
        offset = new_offset;
      }
    }
  }
  return offset;
}

std::optional<PosixRule> parse_posix_rule(std::string_view text) {
  RuleReader reader(text);
  PosixRule rule;
  if (!reader.name()) return std::nullopt;
  const auto standard_west = reader.signed_duration(24);
  if (!standard_west) return std::nullopt;
  rule.standard_offset = -*standard_west;
  if (reader.at_end()) return rule;

  if (!reader.name()) return std::nullopt;
  rule.has_daylight = true;
  rule.daylight_offset = rule.standard_offset + seconds_per_hour;
  if (reader.next_is_offset()) {
    const auto daylight_west = reader.signed_duration(24);
    if (!daylight_west) return std::nullopt;
    rule.daylight_offset = -*daylight_west;
  }
  if (reader.at_end()) {
    // No change dates: the customary default, second Sunday of March to
    // first Sunday of November.
    rule.daylight_start = {ChangeRule::Kind::month_week_day, 0, 3, 2, 2 * seconds_per_hour};
    rule.daylight_end = {ChangeRule::Kind::month_week_day, 0, 11, 1, 2 * seconds_per_hour};
    return rule;
  }
  if (!reader.skip(',')) return std::nullopt;
  const auto start = reader.change_rule();
  if (!start || !reader.skip(',')) return std::nullopt;
  const auto end = reader.change_rule();
  if (!end || !reader.at_end()) return std::nullopt;
  rule.daylight_start = *start;
  rule.daylight_end = *end;
  return rule;
}

}  // namespace varnel::tz
