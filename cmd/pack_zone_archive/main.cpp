// Build tool: packs the zone files under a zone database into an archive,
// and writes beside it what it packed, for the manual page.
//
//   pack_zone_archive ARCHIVE SUMMARY ROOT   the zone files under ROOT
//   pack_zone_archive ARCHIVE SUMMARY        an empty archive, when asked for one
//
// Every regular file (or link to one within ROOT) under ROOT that loads as a
// zone file is packed under its name relative to ROOT, stored slim
// (zonearchive/slim_zone_file.h), so a database compiled fat takes about
// half the room; one compiled slim is packed as it stands. posix/ and
// right/ (copies with other conventions), localtime (the build host's own
// setting, no zone of the database), anything that is not a zone file and a
// name too long to be looked up are left out.
//
// Then every link the database's own description, ROOT/tzdata.zi, defines
// ("L Europe/London GB": GB is Europe/London), read as zic(8) reads it, is
// packed under its name with its target's zone (a link's link with its
// end's), where no zone file of that name was found: a distribution may
// install the backward-compatible names apart (Debian 13's tzdata-legacy),
// and the archive holds every name of the database whether or not the build
// machine has them. A line the archive cannot hold as the lookup answers it
// fails the packing, each with its line and the reason: a line zic would
// not read; a name given by two links, or no plain path below the
// database, under posix/ or right/, localtime, longer than a lookup takes,
// a directory of the database or below one of its zones, or a file of it
// that is no zone; a target that is no zone of the database.
//
// SUMMARY reads "version=2026f", "names=599", "zones=447" and
// "bytes=255626", one to a line: the database's version from the "# version"
// line of tzdata.zi ("unknown" without one), the number of names packed, of
// the distinct zones they name, and the archive's size.
//
// A ROOT that is missing, cannot be read or holds no zone file fails: a build
// that expected a database and found none says so rather than ship an empty
// archive.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "files/regular_file.h"
#include "timezone/zone_archive.h"
#include "timezone/zone_file.h"
#include "zonearchive/slim_zone_file.h"
#include "zonearchive/zone_archive_writer.h"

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

// The lines of the database's description, tzdata.zi, empty without one.
std::vector<std::string> description_lines(const std::filesystem::path& root) {
  const auto file = varnel::files::read_regular_file((root / "tzdata.zi").c_str(), varnel::tz::max_zone_file_size);
  std::vector<std::string> lines;
  if (!file) return lines;
  std::string_view text(reinterpret_cast<const char*>(file->bytes().data()), file->bytes().size());
  while (!text.empty()) {
    const std::string_view line = text.substr(0, text.find('\n'));
    lines.emplace_back(line);
    text.remove_prefix(std::min(text.size(), line.size() + 1));
  }
  return lines;
}

// The version the "# version 2025b" line names.
std::string database_version(const std::vector<std::string>& description) {
  constexpr std::string_view mark = "# version ";
  for (const std::string& line : description) {
    if (line.starts_with(mark) && line.size() > mark.size()) return line.substr(mark.size());
  }
  return "unknown";
}

// A link of the database's description: line `line` (from 1) says `name`
// is `target`.
struct Link {
  std::size_t line;
  std::string target;
  std::string name;
};

// Why a line of the description cannot be packed: its number, and the line
// and the reason.
using LineError = std::pair<std::size_t, std::string>;

// The fields of a line as zic(8) reads its input: separated by white space,
// a "#" outside double quotes starting a comment, and double quotes
// enclosing white space or "#" within a field.
std::vector<std::string> fields_of(std::string_view line) {
  std::vector<std::string> fields;
  bool quoted = false;
  bool in_field = false;
  for (const char c : line) {
    const bool space = std::string_view(" \f\r\n\t\v").find(c) != std::string_view::npos;
    if (!quoted && (c == '#' || space)) {
      in_field = false;
      if (c == '#') break;
      continue;
    }
    if (!in_field) fields.emplace_back();
    in_field = true;
    if (c == '"') {
      quoted = !quoted;
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// What a line of the description is, by its first field or the line before.
enum class LineKind : std::uint8_t { rule, zone, link, continuation, unknown };

// The kind a keyword names: as zic(8) reads them, any initial part of
// "Rule", "Zone" or "Link" in either case, since no two begin alike ("L",
// "Li", "LINK").
LineKind keyword_kind(std::string_view field) {
  const std::pair<std::string_view, LineKind> keywords[] = {
      {"rule", LineKind::rule}, {"zone", LineKind::zone}, {"link", LineKind::link}};
  for (const auto& [word, kind] : keywords) {
    if (!field.empty() && field.size() <= word.size() &&
        std::equal(field.begin(), field.end(), word.begin(),
                   [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; })) {
      return kind;
    }
  }
  return LineKind::unknown;
}

// The links of the description, read as zic(8) reads its input, with an
// error for each line it would not read: a rule line has 10 fields, a zone
// line 5 to 9, a link line 3 ("Link TARGET NAME"), and a zone line that ends
// with an UNTIL (more than 5 fields) is followed by a continuation line of 3
// to 7 (a zone line's fields after its name), itself followed by another
// while it has more than 3.
std::vector<Link> database_links(const std::vector<std::string>& description, std::vector<LineError>& errors) {
  std::vector<Link> links;
  bool continuation_next = false;
  for (std::size_t index = 0; index < description.size(); ++index) {
    const std::string& line = description[index];
    const auto fields = fields_of(line);
    if (fields.empty()) continue;
    const LineKind kind = continuation_next ? LineKind::continuation : keyword_kind(fields[0]);
    const std::size_t count = fields.size();
    const bool well_formed = (kind == LineKind::rule && count == 10) || (kind == LineKind::link && count == 3) ||
                             (kind == LineKind::zone && count >= 5 && count <= 9) ||
                             (kind == LineKind::continuation && count >= 3 && count <= 7);
    continuation_next =
        well_formed && ((kind == LineKind::zone && count > 5) || (kind == LineKind::continuation && count > 3));
    if (!well_formed) {
      errors.emplace_back(index + 1, "\"" + line + "\" is no line of a zone database, nor a link, Link TARGET NAME");
    } else if (kind == LineKind::link) {
      links.push_back({index + 1, fields[1], fields[2]});
    }
  }
  return links;
}

// Why the archive cannot hold `name` as the lookup (localzone/) answers it,
// or nothing when it can. `files` holds the names packed so far.
std::optional<std::string> name_refused(const std::string& name, const std::filesystem::path& root,
                                        const std::map<std::string, std::vector<std::byte>>& files) {
  for (std::string_view rest = name;;) {
    const std::string_view part = rest.substr(0, rest.find('/'));
    if (part.empty() || part == "." || part == "..") return "its name is no plain path below the database";
    if (part.size() == rest.size()) break;
    rest.remove_prefix(part.size() + 1);
    if (files.contains(name.substr(0, name.size() - rest.size() - 1))) return "its name lies below a zone's";
  }
  if (name.starts_with("posix/") || name.starts_with("right/") || name == "posix" || name == "right") {
    return "the archive holds no name under posix/ or right/ (a lookup takes posix/X for X)";
  }
  if (name == "localtime") return "localtime is the host's setting, which the archive never holds";
  if (name.size() > varnel::tz::max_archived_name_size) {
    return "its name is longer than the " + std::to_string(varnel::tz::max_archived_name_size) +
           " characters a lookup takes";
  }
  std::error_code error;
  const auto below = files.lower_bound(name + "/");
  if (std::filesystem::is_directory(root / name, error) ||
      (below != files.end() && below->first.starts_with(name + "/"))) {
    return "its name is a directory of the database";
  }
  if (std::filesystem::symlink_status(root / name, error).type() != std::filesystem::file_type::not_found) {
    return "its name is a file of the database that is no zone";
  }
  return std::nullopt;
}

bool write_file(const char* path, const void* data, std::size_t size) {
  std::FILE* out = std::fopen(path, "wb");
  if (out == nullptr) return false;
  const bool written = std::fwrite(data, 1, size, out) == size;
  return std::fclose(out) == 0 && written;
}

int fail(const std::string& message) {
  static_cast<void>(std::fprintf(stderr, "pack_zone_archive: %s\n", message.c_str()));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    static_cast<void>(std::fputs("usage: pack_zone_archive ARCHIVE SUMMARY [ROOT]\n", stderr));
    return 2;
  }
  std::map<std::string, std::vector<std::byte>> files;
  std::string version = "none";
  if (argc == 4) {
    const std::filesystem::path root = argv[3];
    std::error_code error;
    if (!std::filesystem::is_directory(root, error)) return fail("no zone database at " + root.string());
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
      const std::string name = it->path().lexically_relative(root).string();
      if (it->is_directory(error)) {
        if (name == "posix" || name == "right") it.disable_recursion_pending();
        continue;
      }
      if (name == "localtime" || !stays_within(it->path(), root)) continue;
      if (name.size() > varnel::tz::max_archived_name_size) {
        static_cast<void>(
            std::fprintf(stderr, "pack_zone_archive: %s: a name too long to look up, left out\n", name.c_str()));
        continue;
      }
      // The program's own reader: regular files within the size bound only.
      const auto file = varnel::files::read_regular_file(it->path().c_str(), varnel::tz::max_zone_file_size);
      if (file && varnel::tz::parse_zone_file(file->bytes()))
        files.emplace(name, varnel::zonearchive::slim_zone_file(file->bytes()));
    }
    if (error) return fail("cannot read " + root.string() + ": " + error.message());
    if (files.empty()) return fail("no zone file under " + root.string());
    const auto description = description_lines(root);
    std::vector<LineError> errors;
    auto links = database_links(description, errors);
    // A link whose name is a zone file's stays the file. Any other name given
    // by two lines would answer with whichever came first: each is refused,
    // naming the other (zic(8) leaves such a database's meaning unspecified).
    std::erase_if(links, [&](const Link& link) { return files.contains(link.name); });
    std::map<std::string, std::vector<std::size_t>> lines_naming;
    for (const Link& link : links) lines_naming[link.name].push_back(link.line);
    std::erase_if(links, [&](const Link& link) {
      const auto& lines = lines_naming[link.name];
      for (const std::size_t other : lines) {
        if (other != link.line) {
          errors.emplace_back(link.line, "L " + link.target + " " + link.name + ": its name is given again on line " +
                                             std::to_string(other));
        }
      }
      return lines.size() > 1;
    });
    // Again while a link's target is itself a link packed in the pass before.
    for (bool added = true; added;) {
      added = false;
      for (auto link = links.begin(); link != links.end();) {
        const auto zone = files.find(link->target);
        if (zone == files.end()) {
          ++link;
          continue;
        }
        if (const auto reason = name_refused(link->name, root, files)) {
          errors.emplace_back(link->line, "L " + link->target + " " + link->name + ": " + *reason);
        } else {
          files.emplace(link->name, zone->second);
          added = true;
        }
        link = links.erase(link);
      }
    }
    for (const Link& link : links) {
      errors.emplace_back(link.line, "L " + link.target + " " + link.name + ": its target is no zone of the database");
    }
    if (!errors.empty()) {
      std::sort(errors.begin(), errors.end());
      for (const auto& [line, why] : errors) {
        static_cast<void>(
            std::fprintf(stderr, "pack_zone_archive: %s:%zu: %s\n", (root / "tzdata.zi").c_str(), line, why.c_str()));
      }
      return fail(std::to_string(errors.size()) + " link(s) of " + (root / "tzdata.zi").string() +
                  " that the archive cannot hold as a lookup answers them");
    }
    version = database_version(description);
  }
  const auto archive = varnel::zonearchive::pack_zone_archive(files);
  std::set<std::string_view> zones;  // each distinct zone file, as the archive stores it
  for (const auto& [name, bytes] : files) zones.emplace(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const std::string summary = "version=" + version + "\nnames=" + std::to_string(files.size()) +
                              "\nzones=" + std::to_string(zones.size()) + "\nbytes=" + std::to_string(archive.size()) +
                              "\n";
  if (!write_file(argv[1], archive.data(), archive.size())) return fail(std::string("cannot write ") + argv[1]);
  if (!write_file(argv[2], summary.data(), summary.size())) return fail(std::string("cannot write ") + argv[2]);
  static_cast<void>(std::printf("pack_zone_archive: %zu names, %zu bytes, zone database %s\n", files.size(),
                                archive.size(), version.c_str()));
  return 0;
}
