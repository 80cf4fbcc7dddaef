// Built as varnel is against musl, with libc++'s checked mode and no C++
// library (so no std::string here). Without arguments it reads past the end
// of a span at an index known only at run time, which the checked mode must
// stop. With "long" or "none" it calls the failure handler itself, with a
// message longer than the handler's line or with no message.
#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "runtime/failed_check.h"

int main(int argc, char** argv) {
  if (argc > 1) {
    std::array<char, 301> long_message{};  // 300 letters and the terminating zero
    std::fill_n(long_message.begin(), 300, 'x');
    varnel::runtime::stop_at_failed_check(std::string_view(argv[1]) == "long" ? long_message.data() : nullptr);
  }
  const std::array<int, 4> values{1, 2, 3, 4};
  const std::span<const int> view(values);
  return view[static_cast<std::size_t>(argc) + 3];  // argc is at least 1
}
