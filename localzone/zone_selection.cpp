#include "localzone/zone_selection.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>

#include "localzone/archive_name.h"
#include "localzone/zone_directories.h"
#include "timezone/zone_archive.h"
#include "timezone/zone_file.h"

namespace varnel::localzone {
namespace {

// The longest name of the zone database's zones,
// "posix/America/Argentina/ComodRivadavia": a fact of the database, whose
// names grow rarely; a longer one is still looked up, joined on the heap.
constexpr std::size_t longest_database_name = 38;

// `directory` + `name` as a C string. Every zone of the database fits the
// array under every directory, so that the search takes little stack; a
// longer name, up to the longest path open() takes, is joined on the heap.
class JoinedPath {
 public:
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): short_ is written before it is read
  JoinedPath(std::string_view directory, std::string_view name) {
    const std::size_t size = directory.size() + name.size();
    if (size >= PATH_MAX) return;
    std::span<char> out = short_;
    if (size >= short_.size()) {
      long_.reset(static_cast<char*>(std::malloc(size + 1)));
      if (long_ == nullptr) return;
      out = {long_.get(), size + 1};
    }
    // The parts cannot overlap the array: memcpy, not std::copy's memmove.
    std::memcpy(out.data(), directory.data(), directory.size());
    std::memcpy(out.data() + directory.size(), name.data(), name.size());
    out[size] = '\0';
    path_ = out.data();
  }
  // With its NUL: "/usr/share/lib/zoneinfo/" and the longest name take 63.
  static constexpr std::size_t short_size = 64;

  JoinedPath(const JoinedPath&) = delete;
  JoinedPath& operator=(const JoinedPath&) = delete;
  ~JoinedPath() = default;

  // Nothing when the path is too long to open or memory ran out.
  [[nodiscard]] const char* c_str() const { return path_; }

 private:
  struct Free {
    void operator()(char* text) const { std::free(text); }
  };
  std::array<char, short_size> short_;
  std::unique_ptr<char, Free> long_;
  const char* path_ = nullptr;
};

constexpr std::size_t longest_zone_directory() {
  std::size_t longest = default_zone_directory.size();
  for (const std::string_view directory : zone_directories) longest = std::max(longest, directory.size());
  return longest;
}
static_assert(longest_zone_directory() + longest_database_name + 1 <= JoinedPath::short_size,
              "a zone of the database no longer fits the short path under every zone directory");

// Choosing a zone runs under the logger's and the caller's frames, so its
// steps keep their locals apart: each function below that is never inlined
// holds its own only while it runs, not under the next step's call.

// The bytes of the file `directory` + `name`, when it is a regular file of
// bounded size.
[[gnu::noinline]] std::optional<files::FileBytes> read_zone_file(std::string_view directory, std::string_view name,
                                                                 std::span<std::byte> buffer) {
  const JoinedPath path(directory, name);
  if (path.c_str() == nullptr) return std::nullopt;
  return files::read_regular_file(path.c_str(), tz::max_zone_file_size, buffer);
}

// The zone the bytes describe into `zone`, when they are a zone file.
[[gnu::noinline]] bool parse_into(std::span<const std::byte> bytes, tz::Zone& zone) {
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
// loads. A function of its own, never inlined, so that its name buffer takes
// stack only when the archive is searched, not under every zone file that
// loads.
[[gnu::noinline]] void load_archived_zone(std::string_view tz, std::span<const std::byte> archive, tz::Zone& zone) {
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
