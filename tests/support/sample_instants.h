// Instants the tests, benchmarks and fuzzers look zones up at.
#pragma once

#include <cstdint>
#include <limits>

namespace varnel::test {

// 2026-12-22 14:05:09 UTC, a time well inside every table of transitions.
inline constexpr std::int64_t sample_instant = 1'797'948'309;

// From one end of the range to the other: before any table, around the
// epoch, inside the tables, after 2100 (a rule's), and the ends.
inline constexpr std::int64_t sample_instants[] = {
    std::numeric_limits<std::int64_t>::min(), -4'000'000'000, -1, 0, 1, sample_instant, 4'102'444'801,
    std::numeric_limits<std::int64_t>::max()};

}  // namespace varnel::test
