#include "localzone/local_zone.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>
#include <type_traits>

#include "embeddedzones/embedded_zone_archive.h"
#include "localzone/zone_directories.h"
#include "localzone/zone_selection.h"

namespace varnel::localzone {
namespace {

// Zone files are read here when they fit, so that choosing the zone
// allocates nothing. Used by the first chooser alone (`buffer_taken`); the
// zone it chooses may view it for the rest of the run.
constinit std::array<std::byte, zone_file_buffer_size> zone_file_buffer{};
constinit std::atomic<bool> buffer_taken{false};
// The first chooser's zone, which may view the buffer.
constinit tz::Zone buffer_zone;
// UTC, for a chooser that cannot allocate room for its zone.
constinit const tz::Zone utc_zone;

// The zone chosen: null until a chooser publishes the zone it chose. A
// published zone, and the file bytes it views, are never freed, so it stays
// valid until the process ends.
constinit std::atomic<const tz::Zone*> chosen{nullptr};

// Chooses the zone, publishes it unless another chooser got there first,
// and returns the published one. No chooser ever waits for another: one
// that comes while another is choosing (another thread, or the only thread
// of a child forked meanwhile, where the first chooser is gone and would
// never finish) chooses on its own, into memory of its own, and the first
// to finish wins. So a child may choose after any fork.
const tz::Zone& choose() {
  tz::Zone* zone = nullptr;
  std::span<std::byte> buffer;
  bool expected = false;
  if (buffer_taken.compare_exchange_strong(expected, true, std::memory_order_relaxed)) {
    zone = &buffer_zone;
    buffer = zone_file_buffer;
  } else if (void* room = std::malloc(sizeof(tz::Zone)); room != nullptr) {
    zone = new (room) tz::Zone();
  }
  files::FileBytes bytes;
  if (zone != nullptr) {
    // Read once; the program never changes its environment.
    const char* tz = std::getenv("TZ");  // NOLINT(concurrency-mt-unsafe)
    const ZoneSearch search{zone_directories, default_zone_directory, default_zone_name,
                            embeddedzones::embedded_zone_archive(), buffer};
    bytes = select_zone(tz != nullptr ? std::optional<std::string_view>(tz) : std::nullopt, search, *zone);
  }
  const tz::Zone* published = nullptr;
  const tz::Zone* mine = zone != nullptr ? zone : &utc_zone;
  if (chosen.compare_exchange_strong(published, mine, std::memory_order_acq_rel, std::memory_order_acquire)) {
    static_cast<void>(bytes.release());
    return *mine;
  }
  // Another chooser's zone is the one: this one goes, and its bytes with
  // it. A Zone is trivially destructible, so its memory is simply freed.
  static_assert(std::is_trivially_destructible_v<tz::Zone>);
  if (zone != &buffer_zone) std::free(zone);
  return *published;
}

}  // namespace

const tz::Zone& local_zone() {
  if (const tz::Zone* zone = chosen.load(std::memory_order_acquire)) return *zone;
  return choose();
}

}  // namespace varnel::localzone
