// Builds zone files byte by byte for the tests, including broken ones.
//
//   ZoneFileLayout layout;  // version '2', UTC-like data
//   layout.data.types = {{-18000, 0, 0}, {-14400, 1, 4}};
//   layout.data.names = std::string("EST\0EDT\0", 8);
//   layout.data.transitions = {{1000, 1}, {2000, 0}};
//   layout.footer = "EST5EDT,M3.2.0,M11.1.0";
//   std::vector<std::byte> file = write_zone_file(layout);
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "timezone/tzif_format.h"

namespace varnel::test {

struct TypeLayout {
  std::int32_t utc_offset = 0;
  std::uint8_t is_daylight = 0;
  std::uint8_t name_index = 0;
};

struct TransitionLayout {
  std::int64_t time = 0;
  std::uint8_t type = 0;
};

// One header and data block. Counts follow the vectors unless overridden.
struct BlockLayout {
  std::vector<TransitionLayout> transitions;
  std::vector<TypeLayout> types{TypeLayout{}};
  std::string names = std::string("UTC\0", 4);
  std::uint32_t leap_seconds = 0;  // records n = 1, 2 ...: at n * 100,000,000, a correction of n
  std::uint32_t standard_indicators = 0;
  std::uint32_t ut_indicators = 0;
  // Header counts written in place of the true ones, in the header's order
  // (tz::tzif::Counts): ut, std, leap, time, type, char.
  std::optional<std::uint32_t> count_overrides[tz::tzif::count_count];
};

struct ZoneFileLayout {
  char version = '2';                                 // '\0' for version 1
  BlockLayout first;                                  // the 32-bit block (skipped for version 2 and 3)
  BlockLayout data;                                   // the 64-bit block of version 2 and 3
  std::optional<std::string> footer = std::string();  // between newlines; nothing for none
};

std::vector<std::byte> write_zone_file(const ZoneFileLayout& layout);

// Eastern time in miniature: types EST (-05:00) and EDT (-04:00, daylight),
// and two transitions, to EDT at 1000 and back to EST at 2000.
BlockLayout eastern_block();

// A file whose only block is `block`, as version 1 (`version` '\0') or with an
// empty first block and `block` as the 64-bit one.
std::vector<std::byte> write_zone_file(const BlockLayout& block, char version = '2',
                                       std::optional<std::string> footer = std::string());

// A version 2 file with one type of offset `utc_offset` and no
// transitions: the offset names the zone in tests of which file was chosen.
std::vector<std::byte> write_fixed_zone(std::int32_t utc_offset);

// The same, exactly `size` bytes long (at least 200): the skipped version 1
// block is padded with name bytes.
std::vector<std::byte> write_fixed_zone_of_size(std::int32_t utc_offset, std::size_t size);

}  // namespace varnel::test
