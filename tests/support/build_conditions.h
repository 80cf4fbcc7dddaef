// What the tests were built for, which changes what the system's calls and
// memory limits do: an emulator that runs the target's programs in a cross
// build, a sanitizer's runtime in the test process.
#pragma once

#include <string_view>

namespace varnel::test {

// The emulator's command, its words separated by spaces; empty for none.
[[nodiscard]] std::string_view emulator();

// Whether the tests are built with a sanitizer.
[[nodiscard]] bool sanitized();

}  // namespace varnel::test
