#include "runtime/failed_check.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace varnel::runtime {

void stop_at_failed_check(const char* message) {
  constexpr std::string_view lead = "varnel: standard library check failed: ";
  std::array<char, max_failed_check_line> text{};
  const std::string_view what = message != nullptr ? message : "(no message)";
  const std::size_t what_size = std::min(what.size(), text.size() - lead.size() - 1);
  std::memcpy(text.data(), lead.data(), lead.size());
  std::memcpy(text.data() + lead.size(), what.data(), what_size);
  text[lead.size() + what_size] = '\n';
  static_cast<void>(::write(2, text.data(), lead.size() + what_size + 1));
  std::abort();
}

}  // namespace varnel::runtime
