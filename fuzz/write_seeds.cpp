// Writes seed inputs for the fuzzers: zone files of each version and shape
// the tests use, and rule strings.
//
//   write_seeds ZONE_DIR RULE_DIR
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/zone_file_writer.h"

namespace {

// The directory in `path` must exist already: fopen creates the file but no directory, and a file
// that cannot be opened is skipped.
void write(const std::string& path, const void* data, std::size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  using varnel::test::BlockLayout;
  BlockLayout eastern = varnel::test::eastern_block();
  eastern.transitions = {{-1000, 1}, {1000, 0}, {2000, 1}, {3000, 0}};
  eastern.standard_indicators = 2;
  eastern.ut_indicators = 2;
  // Copied once the transitions and indicators are set, so it shares them and differs from
  // `eastern` only in its leap seconds.
  BlockLayout leaps = eastern;
  leaps.leap_seconds = 2;
  BlockLayout empty;
  int n = 0;
  // Three blocks, three versions and four footers give 36 files, fixture-0 to fixture-35, as `n`
  // runs on across the loops.
  for (const BlockLayout* block : {&eastern, &leaps, &empty}) {
    for (const char version : {'\0', '2', '3'}) {
      for (const char* footer : {"EST5EDT,M3.2.0,M11.1.0", "", "<-03>3", "EST5EDT,0/0,J365/25"}) {
        const auto bytes = varnel::test::write_zone_file(*block, version, std::string(footer));
        write(std::string(argv[1]) + "/fixture-" + std::to_string(n++), bytes.data(), bytes.size());
      }
    }
  }
  // J60 is March 1 in every year; the zero-based 59 is too, except in a leap year, when it is
  // February 29.
  const char* rules[] = {"UTC0",
                         "<+0530>-5:30",
                         "EST5EDT,M3.2.0,M11.1.0",
                         "AEST-10AEDT,M10.1.0,M4.1.0/3",
                         "<-02>2<-01>,M3.5.0/-1,M10.5.0/0",
                         "IST-2IDT,M3.4.4/26,M10.5.0",
                         "AAA0BBB,J60/0,J300/0",
                         "AAA0BBB,59/0,300/0",
                         "EST5EDT,0/0,J365/25",
                         "XXX-24YYY-24,J1/-167,J365/167",
                         "EST5EDT"};
  // The second directory is numbered afresh, rule-0 to rule-10.
  n = 0;
  for (const std::string rule : rules)
    write(std::string(argv[2]) + "/rule-" + std::to_string(n++), rule.data(), rule.size());
  return 0;
}
