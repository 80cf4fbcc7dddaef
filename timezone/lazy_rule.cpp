/*
 * Both public lookups go through rule(), whose pointer leads into the shared rule_ or the caller's
 * `own`, so `own` must outlive its use.
 */
#include "timezone/lazy_rule.h"

namespace varnel::tz {

const PosixRule* LazyRule::rule(std::optional<PosixRule>& own) const {
  switch (state_.load(std::memory_order_acquire)) {
    case State::published:
      return rule_ ? &*rule_ : nullptr;
    case State::unparsed:
    case State::being_written:
      break;
  }
  own = parse_footer_rule(footer_);
  State expected = State::unparsed;
  // Relaxed is enough to pick the one writer; the release store below pairs with the acquire load
  // above, so whoever sees published sees rule_ complete.
  if (state_.compare_exchange_strong(expected, State::being_written, std::memory_order_relaxed)) {
    rule_ = own;
    state_.store(State::published, std::memory_order_release);
  }
  return own ? &*own : nullptr;
}

std::optional<PosixRule> LazyRule::get() const {
  std::optional<PosixRule> own;
  const PosixRule* found = rule(own);
  return found != nullptr ? std::optional(*found) : std::nullopt;
}

std::optional<LocalTimeType> LazyRule::local_time_type_at(std::int64_t instant) const {
  std::optional<PosixRule> own;
  const PosixRule* found = rule(own);
  return found != nullptr ? std::optional(found->local_time_type_at(instant)) : std::nullopt;
}

}  // namespace varnel::tz
