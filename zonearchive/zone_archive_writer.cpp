/*
 * Builds the archive in one growing buffer: header, fixed-size entries, names, then contents. Two
 * passes over the same sorted map fill the entries, the first with names and the second with
 * contents, so both must step through the entries alike.
 */
#include "zonearchive/zone_archive_writer.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

#include "timezone/byte_order.h"
#include "timezone/zone_archive_format.h"

namespace varnel::zonearchive {
namespace {

namespace layout = tz::zone_archive_layout;

// Sets the u32 at `offset` of `out`, which the archive's size bounds.
void set_u32(std::vector<std::byte>& out, std::size_t offset, std::size_t value) {
  tz::store<std::endian::little>(std::span(out).subspan(offset).first<4>(), static_cast<std::uint32_t>(value));
}

}  // namespace

std::vector<std::byte> pack_zone_archive(const std::map<std::string, std::vector<std::byte>>& files) {
  std::vector<std::byte> out(layout::header_size + files.size() * layout::entry_size);
  std::memcpy(out.data(), layout::magic.data(), layout::magic.size());
  set_u32(out, layout::count_at, files.size());
  std::size_t entry = layout::header_size;
  for (const auto& [name, bytes] : files) {
    // No length is stored with a name: it ends where the next one starts, the last one at
    // `names_end_at`.
    set_u32(out, entry + layout::name_offset_at, out.size());
    for (const char c : name) out.push_back(static_cast<std::byte>(c));
    entry += layout::entry_size;
  }
  set_u32(out, layout::names_end_at, out.size());
  std::map<std::string, std::size_t> stored;  // distinct contents and where they are
  entry = layout::header_size;
  for (const auto& [name, bytes] : files) {
    // For two names with the same 100 bytes, the second insertion fails and `where` keeps the
    // first offset, so both entries point at one copy.
    const auto [where, added] =
        stored.try_emplace(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()), out.size());
    if (added) out.insert(out.end(), bytes.begin(), bytes.end());
    set_u32(out, entry + layout::data_offset_at, where->second);
    set_u32(out, entry + layout::data_size_at, bytes.size());
    entry += layout::entry_size;
  }
  return out;
}

}  // namespace varnel::zonearchive
