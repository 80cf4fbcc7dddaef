#include "localzone/local_zone.h"

#include <pthread.h>

#include <array>
#include <cstdlib>

#include "embeddedzones/embedded_zone_archive.h"
#include "localzone/zone_directories.h"
#include "localzone/zone_selection.h"

namespace varnel::localzone {
namespace {

// Zone files are read here when they fit, as every zone of the database
// does, so that choosing the zone allocates nothing. Used once, by
// select_local_zone; the selected zone may view it for the rest of the run.
// Shipped programs link it after all other data, from a page's start
// (cmake/zone_file_buffer.ld), so that a file of up to a page touches one.
[[gnu::section(".varnel.zone_file_buffer")]] constinit std::array<std::byte, std::size_t{64} * 1024> zone_file_buffer{};

// Written once, by select_local_zone under `selection`, which every caller
// passes before reading it; the file bytes it views are never freed, so it
// stays valid until the process ends.
constinit tz::Zone selected_zone;
constinit pthread_once_t selection = PTHREAD_ONCE_INIT;

void select_local_zone() {
  // Read once; the program never changes its environment.
  const char* tz = std::getenv("TZ");  // NOLINT(concurrency-mt-unsafe)
  const ZoneSearch search{zone_directories, default_zone_directory, default_zone_name,
                          embeddedzones::embedded_zone_archive(), zone_file_buffer};
  auto bytes = select_zone(tz != nullptr ? std::optional<std::string_view>(tz) : std::nullopt, search, selected_zone);
  static_cast<void>(bytes.release());
}

}  // namespace

const tz::Zone& local_zone() {
  // Cannot fail for a once-control that is initialised and a routine that
  // returns.
  static_cast<void>(pthread_once(&selection, &select_local_zone));
  return selected_zone;
}

}  // namespace varnel::localzone
