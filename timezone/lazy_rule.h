// A zone file's footer rule, parsed the first time a lookup needs it: most
// instants fall within a file's transitions, and then the rule costs nothing.
//
//   LazyRule rule("EST5EDT,M3.2.0,M11.1.0");  // nothing parsed yet
//   rule.local_time_type_at(instant)  // parses, keeps the rule, and applies it
//   rule.local_time_type_at(later)    // applies the rule kept
//
// Parsing is a pure function of the text, so when it happens never changes an
// answer. Threads may share one: the first to finish parsing publishes its
// result, and one that finds nothing published (not yet, or still being
// written) uses a copy it parsed itself; no thread ever waits.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string_view>

#include "timezone/local_time_type.h"
#include "timezone/posix_rule.h"

namespace varnel::tz {

class LazyRule {
 public:
  constexpr LazyRule() = default;
  explicit constexpr LazyRule(std::string_view text) : text_(text) {}
  // A copy starts unparsed: zones are copied while they are chosen, before
  // any lookup. Only the owner assigns, before it shares the rule.
  LazyRule(const LazyRule& other) : text_(other.text_) {}
  LazyRule& operator=(const LazyRule& other) {
    if (this != &other) {
      text_ = other.text_;
      state_.store(State::unparsed, std::memory_order_relaxed);
    }
    return *this;
  }
  ~LazyRule() = default;

  // The rule, or nothing when the text is empty or not a rule.
  [[nodiscard]] std::optional<PosixRule> get() const;
  // The rule's local time type at `instant`, or nothing without a rule.
  [[nodiscard]] std::optional<LocalTimeType> local_time_type_at(std::int64_t instant) const;

 private:
  enum class State : std::uint8_t { unparsed, being_written, published_rule, published_none };

  // The published rule, or else one parsed now (published when no other
  // thread got there first), or nothing; `own` holds the copy parsed here.
  const PosixRule* rule(std::optional<PosixRule>& own) const;

  std::string_view text_;
  // Written once, by the thread that moves `state_` from unparsed to
  // being_written; read only after `state_` is seen published.
  mutable PosixRule rule_{};
  mutable std::atomic<State> state_{State::unparsed};
};

}  // namespace varnel::tz
