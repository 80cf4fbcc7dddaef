// Built and linked at configure as shipped code is (cmake/libcxx_on_musl.cmake),
// and never run: what shipped code uses of libc++, each with the checks of
// the checked mode that can fail, so that what they call must link too.
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <ranges>
#include <span>
#include <string_view>
#include <utility>

// The settings read are the copy with musl set (cmake/libcxx.cmake).
#if !defined(_LIBCPP_HAS_MUSL_LIBC) || _LIBCPP_HAS_MUSL_LIBC != 1
#error "libc++'s headers do not read the copy of __config_site that sets _LIBCPP_HAS_MUSL_LIBC"
#endif

static_assert(std::ranges::contiguous_range<std::span<const char>>);

int main(int argc, char** argv) {
  const auto index = static_cast<std::size_t>(argc);
  const std::array<std::uint32_t, 4> values{1, 2, 3, 4};
  const std::span<const std::uint32_t> view(values);
  const std::string_view text(argv[0]);
  std::optional<std::uint32_t> maybe;
  if (argc > 1) maybe = view[index];
  std::atomic<std::uint32_t> published{0};
  published.store(std::bit_cast<std::uint32_t>(values[index % 4]), std::memory_order_release);
  const auto found = std::find(view.begin() + static_cast<std::ptrdiff_t>(index % 4), view.end(), *maybe);
  return static_cast<int>(text[index] + values.at(index) + published.load() + (found != view.end() ? 1 : 0) +
                          std::min(view.size(), text.size()));
}
