// What any loaded zone must answer, however odd or damaged its file: an
// offset of one of its types or, from a footer rule, one within the rule's
// bounds.
#pragma once

#include <cstdint>

#include "timezone/zone.h"

namespace varnel::test {

// A rule's offsets are at most 24:59:59 either way; a daylight offset left
// out is one hour ahead of standard time, so up to 25:59:59.
inline constexpr std::int32_t max_rule_offset = 25 * 3600 + 59 * 60 + 59;

// Whether `offset` is one `zone` may answer: a type's, or a rule's.
[[nodiscard]] bool is_sound_offset(const tz::Zone& zone, std::int32_t offset);

}  // namespace varnel::test
