#include "localzone/local_zone.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <mutex>

#include "embeddedzones/embedded_zone_archive.h"
#include "localzone/zone_directories.h"
#include "localzone/zone_selection.h"
#include "sync/mutex.h"

namespace varnel::localzone {
namespace {

// Zone files are read here when they fit, as every zone of the database
// does, so that choosing the zone allocates nothing. Used once, under
// `selection_lock`; the selected zone may view it for the rest of the run.
// Shipped programs link it after all other data, from a page's start
// (cmake/zone_file_buffer.ld), so that a file of up to a page touches one.
[[gnu::section(".varnel.zone_file_buffer")]] constinit std::array<std::byte, std::size_t{64} * 1024> zone_file_buffer{};

// Written once, under `selection_lock`, before `selected` is set; the file
// bytes it views are never freed, so it stays valid until the process ends.
// (A lock and a flag rather than pthread_once, whose completion always costs
// a system call.)
constinit tz::Zone selected_zone;
constinit std::atomic<bool> selected{false};
constinit Mutex selection_lock;

}  // namespace

const tz::Zone& local_zone() {
  if (selected.load(std::memory_order_acquire)) return selected_zone;
  const std::lock_guard lock(selection_lock);
  if (!selected.load(std::memory_order_relaxed)) {
    // Read once, under the lock; the program never changes its environment.
    const char* tz = std::getenv("TZ");  // NOLINT(concurrency-mt-unsafe)
    const ZoneSearch search{zone_directories, default_zone_directory, default_zone_name,
                            embeddedzones::embedded_zone_archive(), zone_file_buffer};
    SelectedZone zone = select_zone(tz != nullptr ? std::optional<std::string_view>(tz) : std::nullopt, search);
    static_cast<void>(zone.bytes.release());
    selected_zone = zone.zone;
    selected.store(true, std::memory_order_release);
  }
  return selected_zone;
}

}  // namespace varnel::localzone
