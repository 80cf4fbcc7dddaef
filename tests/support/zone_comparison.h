// Comparing two zones that must give the same answers, such as a zone file
// and the slim copy of it in the archive: the same offset and daylight flag
// at each instant where either could change.
//
//   if (const auto t = test::first_difference(source, archived)) ADD_FAILURE() << "differs at " << *t;
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "timezone/zone.h"

namespace varnel::test {

// `zone`'s transitions, with a second either side; instants from 1800 to
// 2500 a month and an odd hour apart (every weekday and hour in turn); and
// its footer rule's changes from its last transition to 2500, with a second
// either side.
[[nodiscard]] std::vector<std::int64_t> comparison_instants(const tz::Zone& zone);

// The first of `expected`'s comparison instants at which the two answer
// differently, or nothing.
[[nodiscard]] std::optional<std::int64_t> first_difference(const tz::Zone& expected, const tz::Zone& actual);

}  // namespace varnel::test
