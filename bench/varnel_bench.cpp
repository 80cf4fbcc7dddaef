// Costs of the pieces of a run: assembling a line, looking up an offset (in
// a table of transitions, from a rule, in the archive's slim New York),
// loading zone files beside a plain read of the same bytes, and logging.
// Built against the system's C library, like the tests.
//
//   cmake --preset bench && cmake --build --preset bench && build/bench/bench/varnel_bench
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "embeddedzones/embedded_zone_archive.h"
#include "files/regular_file.h"
#include "localzone/local_zone.h"
#include "logger/header.h"
#include "logger/logger.h"
#include "logger/realtime_clock.h"
#include "tests/support/sample_instants.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zone_file_writer.h"
#include "timezone/civil_time.h"
#include "timezone/zone_archive.h"
#include "timezone/zone_file.h"

namespace varnel {
namespace {

constexpr const char* new_york = "/usr/share/zoneinfo/America/New_York";

// A version 2 zone file of exactly the 10 MiB bound, nearly all transitions.
const std::string& big_zone_path() {
  static const test::TempDir dir;
  static const std::string path = [] {
    test::BlockLayout block = test::eastern_block();
    block.transitions.clear();
    const std::size_t overhead = test::write_zone_file(block, '2', std::string()).size();
    const std::size_t transitions = (tz::max_zone_file_size - overhead) / 9;
    for (std::size_t i = 0; i < transitions; ++i) {
      block.transitions.push_back({static_cast<std::int64_t>(i) * 1800, static_cast<std::uint8_t>(i % 2)});
    }
    const auto bytes = test::write_zone_file(block, '2', std::string());
    return dir.write("Big/Zone", bytes).string();
  }();
  return path;
}

void plain_read(benchmark::State& state, const char* path) {
  for (auto _ : state) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    struct stat status {};
    fstat(fd, &status);
    const auto size = static_cast<std::size_t>(status.st_size);
    const std::unique_ptr<char, decltype(&std::free)> buffer(static_cast<char*>(std::malloc(size + 1)), &std::free);
    benchmark::DoNotOptimize(read(fd, buffer.get(), size + 1));
    close(fd);
  }
}

void load_zone(benchmark::State& state, const char* path) {
  for (auto _ : state) {
    const auto bytes = files::read_regular_file(path, tz::max_zone_file_size);
    auto zone = tz::parse_zone_file(bytes->bytes());
    benchmark::DoNotOptimize(zone);
  }
}

void BM_ReadNewYork(benchmark::State& state) { plain_read(state, new_york); }
void BM_LoadNewYork(benchmark::State& state) { load_zone(state, new_york); }
void BM_Read10MiB(benchmark::State& state) { plain_read(state, big_zone_path().c_str()); }
void BM_Load10MiB(benchmark::State& state) { load_zone(state, big_zone_path().c_str()); }
BENCHMARK(BM_ReadNewYork);
BENCHMARK(BM_LoadNewYork);
BENCHMARK(BM_Read10MiB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Load10MiB)->Unit(benchmark::kMicrosecond);

// Checking a file's bytes already in memory, without the reading.
void BM_Parse10MiB(benchmark::State& state) {
  const auto bytes = files::read_regular_file(big_zone_path().c_str(), tz::max_zone_file_size);
  for (auto _ : state) benchmark::DoNotOptimize(tz::parse_zone_file(bytes->bytes()));
}
BENCHMARK(BM_Parse10MiB)->Unit(benchmark::kMicrosecond);

void lookup(benchmark::State& state, std::int64_t instant) {
  const auto bytes = files::read_regular_file(new_york, tz::max_zone_file_size);
  const auto zone = tz::parse_zone_file(bytes->bytes());
  for (auto _ : state) benchmark::DoNotOptimize(zone->utc_offset_at(instant));
}
void BM_LookupMiddle(benchmark::State& state) { lookup(state, 946684800); }          // 2000-01-01
void BM_LookupAfterLast(benchmark::State& state) { lookup(state, 4102444800 + 1); }  // past 2100, the rule
BENCHMARK(BM_LookupMiddle);
BENCHMARK(BM_LookupAfterLast);

// New York as the archive built into the program holds it, slim: its last
// transition is in 2007, so today the rule decides.
void BM_LookupArchivedNow(benchmark::State& state) {
  const auto bytes = tz::find_in_zone_archive(embeddedzones::embedded_zone_archive(), "America/New_York");
  if (!bytes) {
    state.SkipWithError("no America/New_York in the archive");
    return;
  }
  const auto zone = tz::parse_zone_file(*bytes);
  for (auto _ : state) benchmark::DoNotOptimize(zone->utc_offset_at(test::sample_instant));
}
BENCHMARK(BM_LookupArchivedNow);

void BM_AssembleLine(benchmark::State& state) {
  log::LineBuffer line;
  std::int64_t now = test::sample_instant;
  for (auto _ : state) {
    line.clear();
    log::append_header(line, tz::civil_from_seconds(++now, -18000), {});
    line.append("Hello World");
    line.push_back('\n');
    benchmark::DoNotOptimize(line.view().data());
  }
  line.clear();
}
BENCHMARK(BM_AssembleLine);

void BM_LogToDevNull(benchmark::State& state) {
  static const int dev_null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  static log::Logger logger({.fd = dev_null}, {&log::realtime_clock, &localzone::local_zone});
  for (auto _ : state) benchmark::DoNotOptimize(logger.print_line("Hello World"));
}
BENCHMARK(BM_LogToDevNull)->Threads(1)->Threads(8)->UseRealTime();

}  // namespace
}  // namespace varnel

BENCHMARK_MAIN();