// Built as varnel is against musl, with libc++'s checked mode and no C++
// library (so no std::string here). Without arguments it reads past the end
// of a span at an index known only at run time, which the checked mode must
// stop. With "long" or "none" it calls the failure handler itself, with a
// message longer than the handler's line or with no message. With "format"
// it calls std::__libcpp_verbose_abort, where the libc++ in use has it
// (from 15 on), with each conversion the handler knows and one it does not;
// elsewhere it exits with status 77.
#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "runtime/failed_check.h"

#if __has_include(<__verbose_abort>)
#include <__verbose_abort>
#endif

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "format") {
#if __has_include(<__verbose_abort>)
    // Not a literal, so that the compiler does not take the unknown "%x" and
    // the null text for mistakes.
    static char format[] = "%s, %s and %d at %d%%, not %x\n";
    std::__libcpp_verbose_abort(format, "text", static_cast<const char*>(nullptr), -2147483647 - 1, argc);
#else
    return 77;
#endif
  }
  if (argc > 1) {
    std::array<char, 301> long_message{};  // 300 letters and the terminating zero
    std::fill_n(long_message.begin(), 300, 'x');
    varnel::runtime::stop_at_failed_check(std::string_view(argv[1]) == "long" ? long_message.data() : nullptr);
  }
  const std::array<int, 4> values{1, 2, 3, 4};
  const std::span<const int> view(values);
  return view[static_cast<std::size_t>(argc) + 3];  // argc is at least 1
}
