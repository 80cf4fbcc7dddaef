/*
 * Serializes a layout into TZif bytes: put_block writes one header and its data, and
 * write_zone_file joins one or two blocks and a footer. The fixed-zone helpers fill in a layout
 * and go through the same path. Values go out unchecked, so a layout can describe an inconsistent
 * file.
 */
#include "tests/support/zone_file_writer.h"

#include <bit>

#include "zonearchive/format_writing.h"

namespace varnel::test {
namespace {

using zonearchive::append;
using zonearchive::append_tzif_time;

void put_block(std::vector<std::byte>& out, char version, const BlockLayout& block, std::size_t time_size) {
  // An override changes only the header. The body below still follows the true counts: overriding
  // the transition count with 5 when there are 2 gives a header that claims 5 and a body that
  // holds 2.
  const auto counted = [&](std::size_t index, std::size_t count) {
    return block.count_overrides[index].value_or(static_cast<std::uint32_t>(count));
  };
  zonearchive::append_tzif_header(out, static_cast<std::byte>(version),
                                  {.ut_indicators = counted(0, block.ut_indicators),
                                   .standard_indicators = counted(1, block.standard_indicators),
                                   .leap_seconds = counted(2, block.leap_seconds),
                                   .transitions = counted(3, block.transitions.size()),
                                   .types = counted(4, block.types.size()),
                                   .name_bytes = counted(5, block.names.size())});
  for (const auto& transition : block.transitions) append_tzif_time(out, transition.time, time_size);
  for (const auto& transition : block.transitions) out.push_back(static_cast<std::byte>(transition.type));
  for (const auto& type : block.types) {
    // -18000 goes out as FF FF B9 B0, its two's complement in big-endian order.
    append<std::endian::big>(out, static_cast<std::uint32_t>(type.utc_offset));
    out.push_back(static_cast<std::byte>(type.is_daylight));
    out.push_back(static_cast<std::byte>(type.name_index));
  }
  for (const char c : block.names) out.push_back(static_cast<std::byte>(c));
  for (std::uint32_t i = 0; i < block.leap_seconds; ++i) {
    append_tzif_time(out, 100'000'000LL * (i + 1), time_size);
    append<std::endian::big>(out, i + 1);
  }
  // The standard indicators come first here, although the header counts the UT ones first.
  out.insert(out.end(), block.standard_indicators, std::byte{0});
  out.insert(out.end(), block.ut_indicators, std::byte{0});
}

}  // namespace

std::vector<std::byte> write_zone_file(const ZoneFileLayout& layout) {
  std::vector<std::byte> out;
  put_block(out, layout.version, layout.first, 4);
  // A version 1 file ends after its 32-bit block; `data` and `footer` are ignored.
  if (layout.version == '\0') return out;
  put_block(out, layout.version, layout.data, 8);
  if (layout.footer) {
    out.push_back(std::byte{'\n'});
    for (const char c : *layout.footer) out.push_back(static_cast<std::byte>(c));
    out.push_back(std::byte{'\n'});
  }
  return out;
}

BlockLayout eastern_block() {
  BlockLayout block;
  block.types = {{-18000, 0, 0}, {-14400, 1, 4}};
  // The explicit length keeps the embedded and final NULs. EDT starts at byte 4, the name_index of
  // the second type.
  block.names = std::string("EST\0EDT\0", 8);
  block.transitions = {{1000, 1}, {2000, 0}};
  return block;
}

std::vector<std::byte> write_zone_file(const BlockLayout& block, char version, std::optional<std::string> footer) {
  ZoneFileLayout layout;
  layout.version = version;
  layout.footer = std::move(footer);
  if (version == '\0') {
    layout.first = block;
  } else {
    layout.data = block;
  }
  return write_zone_file(layout);
}

std::vector<std::byte> write_fixed_zone(std::int32_t utc_offset) {
  BlockLayout block;
  block.types.front().utc_offset = utc_offset;
  return write_zone_file(block);
}

std::vector<std::byte> write_fixed_zone_of_size(std::int32_t utc_offset, std::size_t size) {
  ZoneFileLayout layout;
  layout.data.types.front().utc_offset = utc_offset;
  const std::size_t base = write_zone_file(layout).size();
  // Each name byte lengthens the file by one, as the header's count has a fixed width. The
  // unpadded file is 110 bytes, so a size of 200 adds 90 to the 4 name bytes already there, making
  // 94.
  layout.first.names.resize(layout.first.names.size() + size - base, 'x');
  return write_zone_file(layout);
}

}  // namespace varnel::test
