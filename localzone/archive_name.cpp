#include "localzone/archive_name.h"

#include <algorithm>

namespace varnel::localzone {

std::optional<std::string_view> archive_name(std::string_view tz, std::span<char> buffer) {
  std::size_t size = 0;
  bool names_directory = true;  // what is joined so far ends in a directory
  while (!tz.empty()) {
    const std::size_t slash = tz.find('/');
    const std::string_view component = tz.substr(0, slash);
    tz.remove_prefix(slash == std::string_view::npos ? tz.size() : slash + 1);
    // Empty between two slashes, or ".": the directory it stands in.
    if (component.empty() || component == ".") {
      names_directory = true;
      continue;
    }
    if ((size != 0 ? 1 : 0) + component.size() > buffer.size() - size) return std::nullopt;
    if (size != 0) buffer[size++] = '/';
    std::copy(component.begin(), component.end(), buffer.begin() + static_cast<std::ptrdiff_t>(size));
    size += component.size();
    // A component with a slash after it is a directory.
    names_directory = slash != std::string_view::npos;
  }
  if (names_directory) return std::nullopt;
  return std::string_view(buffer.data(), size);
}

}  // namespace varnel::localzone
