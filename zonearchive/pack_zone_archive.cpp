// Build tool: packs the zone files under a zone database into an archive.
//
//   pack_zone_archive OUTPUT [ROOT]     (ROOT: /usr/share/zoneinfo)
//
// Every regular file (or link to one within ROOT) under ROOT that loads as a
// zone file is packed under its name relative to ROOT; posix/ and right/
// (copies with other conventions) and anything that is not a zone file are
// left out. A missing ROOT gives an empty archive.
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "timezone/regular_file.h"
#include "timezone/zone_archive_writer.h"
#include "timezone/zone_file.h"

namespace {

// Whether every link on the way from `path` to its file stays under `root`:
// a link out of the database (such as "localtime" to /etc/localtime) is the
// build host's setting, not a zone of the database.
bool stays_within(std::filesystem::path path, const std::filesystem::path& root) {
  std::error_code error;
  for (int hop = 0; hop < 40; ++hop) {
    if (path.lexically_normal().lexically_relative(root.lexically_normal()).native().starts_with("..")) return false;
    if (!std::filesystem::is_symlink(path, error)) return !error;
    const auto target = std::filesystem::read_symlink(path, error);
    if (error) return false;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    static_cast<void>(std::fputs("usage: pack_zone_archive OUTPUT [ROOT]\n", stderr));
    return 2;
  }
  const std::filesystem::path root = argc == 3 ? argv[2] : "/usr/share/zoneinfo";
  std::map<std::string, std::vector<std::byte>> files;
  std::error_code error;
  if (std::filesystem::is_directory(root, error)) {
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
      const std::string name = it->path().lexically_relative(root).string();
      if (it->is_directory(error)) {
        if (name == "posix" || name == "right") it.disable_recursion_pending();
        continue;
      }
      if (!stays_within(it->path(), root)) continue;
      // The program's own reader: regular files within the size bound only.
      const auto file = varnel::tz::read_regular_file(it->path().c_str(), varnel::tz::max_zone_file_size);
      if (file && varnel::tz::parse_zone_file(file->bytes())) {
        files.emplace(name, std::vector<std::byte>(file->bytes().begin(), file->bytes().end()));
      }
    }
  }
  const auto archive = varnel::tz::pack_zone_archive(files);
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr || std::fwrite(archive.data(), 1, archive.size(), out) != archive.size() ||
      std::fclose(out) != 0) {
    static_cast<void>(std::fprintf(stderr, "pack_zone_archive: cannot write %s\n", argv[1]));
    return 1;
  }
  static_cast<void>(std::printf("pack_zone_archive: %zu names, %zu bytes\n", files.size(), archive.size()));
  return 0;
}
