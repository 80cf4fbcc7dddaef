#include "timezone/zone_archive.h"

#include <cstdint>
#include <cstring>

#include "timezone/zone_archive_format.h"

namespace varnel::tz {
namespace {

std::uint32_t read_le32(std::span<const std::byte> bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 4; i-- > 0;) value = (value << 8) | std::to_integer<std::uint32_t>(bytes[offset + i]);
  return value;
}

// The part of the archive at [offset, offset + size), when it lies inside.
std::optional<std::span<const std::byte>> part(std::span<const std::byte> archive, std::uint32_t offset,
                                               std::uint32_t size) {
  if (offset > archive.size() || size > archive.size() - offset) return std::nullopt;
  return archive.subspan(offset, size);
}

// The number of entries the archive's header gives, when its table fits.
std::optional<std::uint64_t> entry_count(std::span<const std::byte> archive) {
  if (archive.size() < header_size || std::memcmp(archive.data(), archive_magic.data(), archive_magic.size()) != 0) {
    return std::nullopt;
  }
  const std::uint64_t count = read_le32(archive, 4);
  if (count > (archive.size() - header_size) / entry_size) return std::nullopt;
  return count;
}

// Entry `index` of `count`, which entry_count gave.
std::optional<ZoneArchiveEntry> entry_at(std::span<const std::byte> archive, std::uint64_t index, std::uint64_t count) {
  const std::size_t entry = header_size + index * entry_size;
  const std::uint32_t name_start = read_le32(archive, entry);
  const std::uint32_t name_end = index + 1 < count ? read_le32(archive, entry + entry_size) : read_le32(archive, 8);
  if (name_end < name_start) return std::nullopt;
  const auto name = part(archive, name_start, name_end - name_start);
  const auto bytes = part(archive, read_le32(archive, entry + 4), read_le32(archive, entry + 8));
  if (!name || !bytes) return std::nullopt;
  return ZoneArchiveEntry{{reinterpret_cast<const char*>(name->data()), name->size()}, *bytes};
}

}  // namespace

std::size_t zone_archive_size(std::span<const std::byte> archive) { return entry_count(archive).value_or(0); }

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
