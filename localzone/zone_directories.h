// Where the program looks for zone files, the one place that lists them: the
// manual page and the build's manifest, which the tools read, are written
// from here (cmake/zone_directories.cmake).
//
//   TZ unset          the default zone file, "/etc/" "localtime"
//   TZ=Europe/Paris   "/usr/share/zoneinfo/" "Europe/Paris", then the others in order
//
// Each directory is an absolute path that ends in "/", with no empty, "."
// or ".." component, since a name is appended to it as text: a directory
// written otherwise stops the build, which names it.
#pragma once

#include <array>
#include <string_view>

namespace varnel::localzone {

constexpr bool is_zone_directory(std::string_view path) {
  return path.size() > 1 && path.front() == '/' && path.back() == '/' && path.find("//") == std::string_view::npos &&
         path.find("/./") == std::string_view::npos && path.find("/../") == std::string_view::npos;
}

// Never defined: reached only when a directory below is written wrongly,
// where the compiler names both this function and the directory.
void a_zone_directory_is_an_absolute_path_that_ends_in_a_slash(std::string_view path);

consteval std::string_view zone_directory(std::string_view path) {
  if (!is_zone_directory(path)) a_zone_directory_is_an_absolute_path_that_ends_in_a_slash(path);
  return path;
}

// The file used when TZ is unset.
inline constexpr std::string_view default_zone_directory = zone_directory("/etc/");
inline constexpr std::string_view default_zone_name = "localtime";

// Searched in this order for a zone that TZ names.
inline constexpr std::array zone_directories = {
    zone_directory("/usr/share/zoneinfo/"),
    zone_directory("/usr/share/lib/zoneinfo/"),
    zone_directory("/usr/lib/locale/TZ/"),
};

}  // namespace varnel::localzone
