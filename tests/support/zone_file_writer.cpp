#include "tests/support/zone_file_writer.h"

namespace varnel::test {
namespace {

void put_be(std::vector<std::byte>& out, std::uint64_t value, int size) {
  for (int shift = (size - 1) * 8; shift >= 0; shift -= 8) out.push_back(static_cast<std::byte>(value >> shift));
}

void put_block(std::vector<std::byte>& out, char version, const BlockLayout& block, int time_size) {
  for (const char c : std::string("TZif")) out.push_back(static_cast<std::byte>(c));
  out.push_back(static_cast<std::byte>(version));
  out.insert(out.end(), 15, std::byte{0});
  const std::uint32_t counts[6] = {block.ut_indicators,
                                   block.standard_indicators,
                                   block.leap_seconds,
                                   static_cast<std::uint32_t>(block.transitions.size()),
                                   static_cast<std::uint32_t>(block.types.size()),
                                   static_cast<std::uint32_t>(block.names.size())};
  for (int i = 0; i < 6; ++i) put_be(out, block.count_overrides[i].value_or(counts[i]), 4);
  for (const auto& transition : block.transitions) {
    put_be(out, static_cast<std::uint64_t>(transition.time), time_size);
  }
  for (const auto& transition : block.transitions) out.push_back(static_cast<std::byte>(transition.type));
  for (const auto& type : block.types) {
    put_be(out, static_cast<std::uint32_t>(type.utc_offset), 4);
    out.push_back(static_cast<std::byte>(type.is_daylight));
    out.push_back(static_cast<std::byte>(type.name_index));
  }
  for (const char c : block.names) out.push_back(static_cast<std::byte>(c));
  for (std::uint32_t i = 0; i < block.leap_seconds; ++i) {
    put_be(out, 100'000'000ULL * (i + 1), time_size);
    put_be(out, i + 1, 4);
  }
  out.insert(out.end(), block.standard_indicators, std::byte{0});
  out.insert(out.end(), block.ut_indicators, std::byte{0});
}

}  // namespace

std::vector<std::byte> write_zone_file(const ZoneFileLayout& layout) {
  std::vector<std::byte> out;
  put_block(out, layout.version, layout.first, 4);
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
  block.types = {{utc_offset, 0, 0}};
  return write_zone_file(block);
}

std::vector<std::byte> write_fixed_zone_of_size(std::int32_t utc_offset, std::size_t size) {
  ZoneFileLayout layout;
  layout.data.types = {{utc_offset, 0, 0}};
  const std::size_t base = write_zone_file(layout).size();
  layout.first.names.resize(layout.first.names.size() + size - base, 'x');
  return write_zone_file(layout);
}

}  // namespace varnel::test
