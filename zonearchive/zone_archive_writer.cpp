#include "zonearchive/zone_archive_writer.h"

#include <cstring>

#include "timezone/zone_archive_format.h"

namespace varnel::tz {
namespace {

void put_le32(std::vector<std::byte>& out, std::size_t offset, std::size_t value) {
  for (std::size_t i = 0; i < 4; ++i) out[offset + i] = static_cast<std::byte>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::vector<std::byte> pack_zone_archive(const std::map<std::string, std::vector<std::byte>>& files) {
  std::vector<std::byte> out(header_size + files.size() * entry_size);
  std::memcpy(out.data(), archive_magic.data(), archive_magic.size());
  put_le32(out, 4, files.size());
  std::size_t entry = header_size;
  for (const auto& [name, bytes] : files) {
    put_le32(out, entry, out.size());
    for (const char c : name) out.push_back(static_cast<std::byte>(c));
    entry += entry_size;
  }
  put_le32(out, 8, out.size());
  std::map<std::string, std::size_t> stored;  // distinct contents and where they are
  entry = header_size;
  for (const auto& [name, bytes] : files) {
    const auto [where, added] =
        stored.try_emplace(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()), out.size());
    if (added) out.insert(out.end(), bytes.begin(), bytes.end());
    put_le32(out, entry + 4, where->second);
    put_le32(out, entry + 8, bytes.size());
    entry += entry_size;
  }
  return out;
}

}  // namespace varnel::tz
