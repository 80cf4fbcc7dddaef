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

// The fields of entry `index`, below the count that entry_count found to fit:
// the whole table lies inside the archive, so they are read without a check
// of their own.
struct EntryFields {
  std::uint32_t name_offset;
  std::uint32_t data_offset;
  std::uint32_t data_size;
};

EntryFields entry_fields(std::span<const std::byte> archive, std::uint64_t index) {
  const std::byte* entry = archive.data() + layout::header_size + index * layout::entry_size;
  const auto field = [entry](std::size_t at) {
    return load<std::endian::little, std::uint32_t>(std::span<const std::byte, 4>(entry + at, 4));
  };
  return {field(layout::name_offset_at), field(layout::data_offset_at), field(layout::data_size_at)};
}

// The name of entry `index` of `count`, whose name starts at
// `fields.name_offset`: it runs to the next entry's name offset, or for the
// last to the header's `names_end`; nothing when that is not a part of the
// archive.
std::optional<std::string_view> entry_name(std::span<const std::byte> archive, const EntryFields& fields,
                                           std::uint64_t index, std::uint64_t count, std::uint32_t names_end) {
  const std::uint32_t name_end = index + 1 < count ? entry_fields(archive, index + 1).name_offset : names_end;
  if (name_end < fields.name_offset || name_end > archive.size()) return std::nullopt;
  return std::string_view(reinterpret_cast<const char*>(archive.data()) + fields.name_offset,
                          name_end - fields.name_offset);
}

// Entry `index` of `count`, which entry_count gave.
std::optional<ZoneArchiveEntry> entry_at(std::span<const std::byte> archive, std::uint64_t index, std::uint64_t count) {
  const EntryFields fields = entry_fields(archive, index);
  const auto name = entry_name(archive, fields, index, count, read_u32(archive, layout::names_end_at));
  const auto bytes = part(archive, fields.data_offset, fields.data_size);
  if (!name || !bytes) return std::nullopt;
  return ZoneArchiveEntry{*name, *bytes};
}

}  // namespace

std::size_t zone_archive_entry_count(std::span<const std::byte> archive) {
  // A count that fits the archive's table fits a std::size_t.
  return static_cast<std::size_t>(entry_count(archive).value_or(0));
}

std::optional<ZoneArchiveEntry> zone_archive_entry(std::span<const std::byte> archive, std::size_t index) {
  const auto count = entry_count(archive);
  if (!count || index >= *count) return std::nullopt;
  return entry_at(archive, index, *count);
}

std::optional<std::span<const std::byte>> find_in_zone_archive(std::span<const std::byte> archive,
                                                               std::string_view name) {
  const auto count = entry_count(archive);
  if (!count) return std::nullopt;
  // A binary search on the names alone, each compared once a step; only the
  // entry found has its zone file's bounds checked.
  const std::uint32_t names_end = read_u32(archive, layout::names_end_at);
  std::uint64_t low = 0;
  std::uint64_t high = *count;
  while (low < high) {
    const std::uint64_t middle = low + (high - low) / 2;
    const EntryFields fields = entry_fields(archive, middle);
    const auto middle_name = entry_name(archive, fields, middle, *count, names_end);
    if (!middle_name) return std::nullopt;
    const int order = middle_name->compare(name);
    if (order == 0) return part(archive, fields.data_offset, fields.data_size);
    if (order < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return std::nullopt;
}

}  // namespace varnel::tz
