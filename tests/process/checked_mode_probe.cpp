// Built as varnel is against musl, with libc++'s checked mode and no C++
// library (so no std::string here). Without arguments it reads past the end
// of a span at an index known only at run time, which the checked mode must
// stop. With "long", "none" or "format" it calls the program's handler
// itself: with a message longer than the handler's line, with no message,
// or with each conversion the handler knows and one it does not. With
// "trap" it runs the processor's trap instruction, as this compiler builds
// it: the signal that ends it is the one a trapping libc++ ends a failed
// check with on this processor.
#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "runtime/failed_check.h"

int main(int argc, char** argv) {
  if (argc > 1) {
    const std::string_view what(argv[1]);
    if (what == "trap") __builtin_trap();
    if (what == "format") {
      // Not a literal, so that the compiler does not take the unknown "%x"
      // and the null text for mistakes.
      static char format[] = "%s, %s and %d at %d%%, not %x\n";
      varnel::runtime::stop_at_failed_check(format, "text", static_cast<const char*>(nullptr), -2147483647 - 1, argc);
    }
    std::array<char, 301> long_message{};  // 300 letters and the terminating zero
    std::fill_n(long_message.begin(), 300, 'x');
    varnel::runtime::stop_at_failed_check(what == "long" ? "%s" : nullptr, long_message.data());
  }
  const std::array<int, 4> values{1, 2, 3, 4};
  const std::span<const int> view(values);
  return view[static_cast<std::size_t>(argc) + 3];  // argc is at least 1
}
