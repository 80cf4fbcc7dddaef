// A zone file stored slim, as the zone database's own compiler writes it by
// default: the smallest valid version 1 block (readers of version 2 and 3
// skip it), and without the trailing transitions that the footer's rule
// reproduces exactly. The types only those transitions entered go with
// them, and the standard/wall and UT/local indicators, which local time
// never reads. Every instant gets the same offset and daylight flag from
// the slim file as from the one it came from: a transition is dropped only
// when the zone without it answers the same at every change of answer
// either may have (its own transitions and the rule's changes) on the span
// where the two could differ.
//
//   America/New_York, as Debian ships it ("fat"): 3,552 bytes, 236
//   transitions up to 2037; slim: 1,750 bytes, 175 transitions up to
//   2007-03-11, the rule EST5EDT,M3.2.0,M11.1.0 deciding every instant after.
//
// A version 1 file, which has no footer, and a file whose version 1 block
// is already the smallest (slim already, as its compiler chose) are stored
// as they stand.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace varnel::zonearchive {

// `file`, which must load (parse_zone_file), stored slim.
[[nodiscard]] std::vector<std::byte> slim_zone_file(std::span<const std::byte> file);

}  // namespace varnel::zonearchive
