/*
 * Accepts an offset found among the zone's types, or else one within max_rule_offset either way.
 */
#include "tests/support/sound_offsets.h"

namespace varnel::test {

bool is_sound_offset(const tz::Zone& zone, std::int32_t offset) {
  for (std::size_t type = 0; type < zone.type_count(); ++type) {
    if (zone.type(type).utc_offset == offset) return true;
  }
  return offset >= -max_rule_offset && offset <= max_rule_offset;
}

}  // namespace varnel::test
