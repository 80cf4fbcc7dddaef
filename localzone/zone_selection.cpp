#include "localzone/zone_selection.h"

#include <array>
#include <climits>
#include <cstddef>
#include <cstring>
#include <span>

#include "localzone/archive_name.h"
#include "timezone/zone_archive.h"
#include "timezone/zone_file.h"

namespace varnel::localzone {
namespace {

// The bytes of the file `directory` + `name`, when it is a regular file of
// bounded size. The path is joined on the stack, as long as the longest
// path open() takes, so that a directory of any length fits.
std::optional<files::FileBytes> read_zone_file(std::string_view directory, std::string_view name,
                                               std::span<std::byte> buffer) {
  std::array<char, PATH_MAX> path;  // NOLINT(cppcoreguidelines-pro-type-member-init): written before it is read
  if (directory.size() + name.size() >= path.size()) return std::nullopt;
  // The parts cannot overlap the array: memcpy, not std::copy's memmove.
  std::memcpy(path.data(), directory.data(), directory.size());
  std::memcpy(path.data() + directory.size(), name.data(), name.size());
  path[directory.size() + name.size()] = '\0';
  return files::read_regular_file(path.data(), tz::max_zone_file_size, buffer);
}

// The zone the bytes describe into `zone`, when they are a zone file.
bool parse_into(std::span<const std::byte> bytes, tz::Zone& zone) {
  const auto parsed = tz::parse_zone_file(bytes);
  if (!parsed) return false;
  zone = *parsed;
  return true;
}

// The zone in the file `directory` + `name` into `zone`, and its bytes, when
// it loads.
std::optional<files::FileBytes> load_zone(std::string_view directory, std::string_view name,
                                          std::span<std::byte> buffer, tz::Zone& zone) {
  auto bytes = read_zone_file(directory, name, buffer);
  if (!bytes || !parse_into(bytes->bytes(), zone)) return std::nullopt;
  return bytes;
}

// The zone `tz` names in the archive into `zone`, when it has one that
// loads.
void load_archived_zone(std::string_view tz, std::span<const std::byte> archive, tz::Zone& zone) {
  std::array<char, tz::max_archived_name_size> name{};
  if (auto archived = archive_name(tz, name)) {
    // The zone database's posix/ holds the same zones as its top level.
    constexpr std::string_view posix = "posix/";
    if (archived->starts_with(posix)) archived->remove_prefix(posix.size());
    if (const auto bytes = tz::find_in_zone_archive(archive, *archived);
        bytes && bytes->size() <= tz::max_zone_file_size) {
      static_cast<void>(parse_into(*bytes, zone));
    }
  }
}

}  // namespace

bool has_parent_component(std::string_view name) {
  // Two dots with the name's start or a slash before them, and its end or a
  // slash after.
  for (std::size_t at = name.find(".."); at != std::string_view::npos; at = name.find("..", at + 1)) {
    if ((at == 0 || name[at - 1] == '/') && (at + 2 == name.size() || name[at + 2] == '/')) return true;
  }
  return false;
}

files::FileBytes select_zone(std::optional<std::string_view> tz, const ZoneSearch& search, tz::Zone& zone) {
  if (!tz) {
    auto bytes = load_zone(search.default_directory, search.default_name, search.buffer, zone);
    return bytes ? std::move(*bytes) : files::FileBytes();
  }
  if (tz->empty() || *tz == "UTC" || has_parent_component(*tz)) return {};
  for (const std::string_view directory : search.directories) {
    if (auto bytes = load_zone(directory, *tz, search.buffer, zone)) return std::move(*bytes);
  }
  load_archived_zone(*tz, search.archive, zone);
  return {};
}

}  // namespace varnel::localzone
