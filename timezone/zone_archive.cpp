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

}  // namespace

std::optional<std::span<const std::byte>> find_in_zone_archive(std::span<const std::byte> archive,
                                                               std::string_view name) {
  if (archive.size() < header_size || std::memcmp(archive.data(), archive_magic.data(), archive_magic.size()) != 0) {
    return std::nullopt;
  }
  const std::uint64_t count = read_le32(archive, 4);
  if (count > (archive.size() - header_size) / entry_size) return std::nullopt;
  std::uint64_t low = 0;
  std::uint64_t high = count;
  while (low < high) {
    const std::uint64_t middle = low + (high - low) / 2;
    const std::size_t entry = header_size + middle * entry_size;
    const auto entry_name = part(archive, read_le32(archive, entry), read_le32(archive, entry + 4));
    if (!entry_name) return std::nullopt;
    const std::string_view text(reinterpret_cast<const char*>(entry_name->data()), entry_name->size());
    if (text == name) return part(archive, read_le32(archive, entry + 8), read_le32(archive, entry + 12));
    if (text < name) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return std::nullopt;
}

}  // namespace varnel::tz
