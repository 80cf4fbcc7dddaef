// A zone file's footer rule, found and parsed the first time a lookup needs
// it: most instants fall within a file's transitions, and then the footer
// costs nothing.
//
//   LazyRule rule(footer);  // footer: the bytes "\nEST5EDT,M3.2.0,M11.1.0\n"
//   rule.local_time_type_at(instant)  // parses, keeps the rule, and applies it
//   rule.local_time_type_at(later)    // applies the rule kept
//
// The footer (RFC 8536 section 3.3) is a newline, the rule, and a newline;
// bytes not of that shape hold no rule. Finding and parsing it is a pure
// function of the bytes, so when it happens never changes an answer.
// Threads may share one: the first to finish parsing publishes its result,
// and one that finds nothing published (not yet, or still being written)
// uses a copy it parsed itself; no thread ever waits.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "timezone/local_time_type.h"
#include "timezone/posix_rule.h"

namespace varnel::tz {

class LazyRule {
 public:
  constexpr LazyRule() = default;
  // `footer`: what follows the last data block of a version 2 or 3 file.
  explicit constexpr LazyRule(std::span<const std::byte> footer) : footer_(footer) {}
  // A copy starts unparsed: zones are copied while they are chosen, before
  // any lookup. Only the owner assigns, before it shares the rule.
  LazyRule(const LazyRule& other) : footer_(other.footer_) {}
  LazyRule& operator=(const LazyRule& other) {
    if (this != &other) {
      footer_ = other.footer_;
      state_.store(State::unparsed, std::memory_order_relaxed);
    }
    return *this;
  }
  ~LazyRule() = default;

  // The rule, or nothing when the footer is missing, empty or not a rule.
  [[nodiscard]] std::optional<PosixRule> get() const;
  // The rule's local time type at `instant`, or nothing without a rule.
  [[nodiscard]] std::optional<LocalTimeType> local_time_type_at(std::int64_t instant) const;

 private:
  enum class State : std::uint8_t { unparsed, being_written, published };

  // The published rule, or else one parsed now (published when no other
  // thread got there first), or nothing; `own` holds the copy parsed here.
  const PosixRule* rule(std::optional<PosixRule>& own) const;

  std::span<const std::byte> footer_;
  // The result, rule or none: written once, by the thread that moves
  // `state_` from unparsed to being_written; read only after `state_` is
  // seen published. Empty until then, which a copy starts as.
  mutable std::optional<PosixRule> rule_;
  mutable std::atomic<State> state_{State::unparsed};
};

}  // namespace varnel::tz
