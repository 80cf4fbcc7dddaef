// Writing a whole line to a descriptor in one request, going on after a
// partial write, retrying after a signal and, on a non-blocking descriptor
// that is full, waiting until it is writable; so a line is never cut, lost or
// written twice.
#pragma once

#include <string_view>

namespace varnel::log {

// 0 once every byte is written, else the error that stopped the writing.
[[nodiscard]] int write_all(int fd, std::string_view bytes);

}  // namespace varnel::log
