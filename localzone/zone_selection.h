// Choosing the zone a TZ value names, as varnel(1) tells its users.
//
//   TZ unset                 the default file ("/etc/" "localtime"), else UTC
//   TZ="" or TZ="UTC"        UTC, no file read
//   TZ="Europe/Paris"        "<dir>Europe/Paris" for each directory in order;
//                            the first that loads wins, else UTC
//   TZ=":Europe/Paris"       "<dir>:Europe/Paris": the value is only ever a
//   TZ="/etc/localtime"      file name joined to a directory as text, never a
//   TZ="EST5EDT,M3.2.0,..."  path of its own nor a rule string
//   TZ="../../etc/passwd"    UTC: a value with a ".." component could reach
//                            any file on the system, so it is not looked up
//
// A name no directory has is looked for in the archive, as the file system
// would resolve it below a directory (archive_name.h), with the same checks
// as a file; never for TZ unset, "" or "UTC". The archive holds the zone
// database's top level, so a name under its posix/, where the database keeps
// the same zones again, is looked for without that folder
// ("posix/Europe/Paris" is "Europe/Paris"). Its right/ zones, whose times
// count leap seconds, are not there, so "right/Europe/Paris" gives UTC.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "files/regular_file.h"
#include "timezone/zone.h"

namespace varnel::localzone {

struct ZoneSearch {
  // Each ends in "/"; a name is appended to it as text.
  std::span<const std::string_view> directories;
  // The file used when TZ is unset.
  std::string_view default_directory;
  std::string_view default_name;
  // The last source for a TZ name, after every directory (zone_archive.h).
  std::span<const std::byte> archive;
  // Where a zone file that fits is read, without allocating; the selected
  // zone may view it, so it must outlive the zone.
  std::span<std::byte> buffer;
};

// Loads into `zone` the zone for a TZ value (nothing when TZ is unset),
// searched as above, and returns the file bytes it then views, which must
// outlive it (empty for the archive's, which live as long as the program).
// `zone` is left as it was, UTC for a default-constructed one, where no zone
// loads. Loaded in the caller's zone, not returned in one: the program's
// local zone is a static, and a zone takes a copy each time it is moved.
[[nodiscard]] files::FileBytes select_zone(std::optional<std::string_view> tz, const ZoneSearch& search,
                                           tz::Zone& zone);

// Whether `name` has a ".." component, as "..", "a/../b" or "../x" do.
[[nodiscard]] bool has_parent_component(std::string_view name);

}  // namespace varnel::localzone
