#include "timezone/zone_archive.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "timezone/byte_order.h"
#include "timezone/zone_archive_format.h"

namespace varnel::tz {
namespace {

namespace layout = zone_archive_layout;

// The u32 at `offset`, which the caller has found inside `bytes`.
std::uint32_t read_u32(std::span<const std::byte> bytes, std::size_t offset) {
  return load<std::endian::little, std::uint32_t>(bytes.subspan(offset).first<4>());
}

// The part of the archive at [offset, offset + size), when it lies inside.
std::optional<std::span<const std::byte>> part(std::span<const std::byte> archive, std::uint32_t offset,
                                               std::uint32_t size) {
  if (offset > archive.size() || size > archive.size() - offset) return std::nullopt;
  return archive.subspan(offset, size);
}

// The number of entries the archive's header gives, when its table fits.
std::optional<std::uint64_t> entry_count(std::span<const std::byte> archive) {
  if (archive.size() < layout::header_size ||
      std::memcmp(archive.data(), layout::magic.data(), layout::magic.size()) != 0) {
    return std::nullopt;
  }
  const std::uint64_t count = read_u32(archive, layout::count_at);
  if (count > (archive.size() - layout::header_size) / layout::entry_size) return std::nullopt;
  return count;
}

// Entry `index` of `count`, which entry_count gave.
std::optional<ZoneArchiveEntry> entry_at(std::span<const std::byte> archive, std::uint64_t index, std::uint64_t count) {
  const std::size_t entry = layout::header_size + index * layout::entry_size;
  const std::uint32_t name_start = read_u32(archive, entry + layout::name_offset_at);
  const std::uint32_t name_end = index + 1 < count
                                     ? read_u32(archive, entry + layout::entry_size + layout::name_offset_at)
                                     : read_u32(archive, layout::names_end_at);
  if (name_end < name_start) return std::nullopt;
  const auto name = part(archive, name_start, name_end - name_start);
  const auto bytes =
      part(archive, read_u32(archive, entry + layout::data_offset_at), read_u32(archive, entry + layout::data_size_at));
  if (!name || !bytes) return std::nullopt;
  return ZoneArchiveEntry{{reinterpret_cast<const char*>(name->data()), name->size()}, *bytes};
}

}  // namespace

std::size_t zone_archive_entry_count(std::span<const std::byte> archive) { return entry_count(archive).value_or(0); }

std::optional<ZoneArchiveEntry> zone_archive_entry(std::span<const std::byte> archive, std::size_t index) {
  const auto count = entry_count(archive);
  if (!count || index >= *count) return std::nullopt;
  return entry_at(archive, index, *count);
}

std::optional<std::span<const std::byte>> find_in_zone_archive(std::span<const std::byte> archive,
                                                               std::string_view name) {
  const auto count = entry_count(archive);
  if (!count) return std::nullopt;
  std::uint64_t low = 0;
  std::uint64_t high = *count;
  while (low < high) {
    const std::uint64_t middle = low + (high - low) / 2;
    const auto entry = entry_at(archive, middle, *count);
    if (!entry) return std::nullopt;
    if (entry->name == name) return entry->bytes;
    if (entry->name < name) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return std::nullopt;
}

}  // namespace varnel::tz
