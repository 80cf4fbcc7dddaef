/*
 * Turns an optional zone name into a loaded zone. Without a name only the default file is tried;
 * with a usable one, the search directories are tried in order, then the archive. A source that
 * fails to read or parse is passed over, and a value-initialised SelectedZone is returned when
 * none is left.
 */
#include "timezone/zone_selection.h"

#include <climits>
#include <cstring>

#include "timezone/zone_archive.h"
#include "timezone/zone_file.h"

namespace varnel::tz {
namespace {

// The zone in the file `directory` + `name`, when it loads.
std::optional<SelectedZone> load_zone(std::string_view directory, std::string_view name) {
  char path[PATH_MAX];
  // The equal case is refused too, because the terminating zero needs a byte.
  if (directory.size() + name.size() >= sizeof path) return std::nullopt;
  char* end = path;
  for (const std::string_view part : {directory, name}) {
    if (!part.empty()) std::memcpy(end, part.data(), part.size());
    end += part.size();
  }
  *end = '\0';

  auto bytes = read_regular_file(path, max_zone_file_size);
  if (!bytes) return std::nullopt;
  auto zone = parse_zone_file(bytes->bytes());
  if (!zone) return std::nullopt;
  return SelectedZone{*zone, std::move(*bytes)};
}

}  // namespace

bool has_parent_component(std::string_view name) {
  for (;;) {
    const std::size_t slash = name.find('/');
    // Without a slash `substr` takes the whole rest, so the last component is checked too: `a/..`
    // is found, `a..b` is not.
    if (name.substr(0, slash) == "..") return true;
    if (slash == std::string_view::npos) return false;
    name.remove_prefix(slash + 1);
  }
}

SelectedZone select_zone(std::optional<std::string_view> tz, const ZoneSearch& search) {
  if (!tz) {
    if (auto zone = load_zone(search.default_directory, search.default_name)) return std::move(*zone);
    return {};
  }
  if (tz->empty() || *tz == "UTC" || has_parent_component(*tz)) return {};
  for (const std::string_view directory : search.directories) {
    if (auto zone = load_zone(directory, *tz)) return std::move(*zone);
  }
  if (const auto bytes = find_in_zone_archive(search.archive, *tz); bytes && bytes->size() <= max_zone_file_size) {
    if (const auto zone = parse_zone_file(*bytes)) return {*zone, {}};
  }
  return {};
}

}  // namespace varnel::tz
