// Built as varnel is against musl, with libc++'s checked mode and no C++
// library: reads past the end of a span at an index known only at run time,
// which the checked mode must stop.
#include <array>
#include <cstddef>
#include <span>

int main(int argc, char** /*argv*/) {
  const std::array<int, 4> values{1, 2, 3, 4};
  const std::span<const int> view(values);
  return view[static_cast<std::size_t>(argc) + 3];  // argc is at least 1
}
