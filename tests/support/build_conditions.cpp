/*
 * Turns two compile-time macros into functions the tests can call.
 */
#include "tests/support/build_conditions.h"

namespace varnel::test {

std::string_view emulator() { return VARNEL_EMULATOR; }

bool sanitized() { return VARNEL_SANITIZED != 0; }

}  // namespace varnel::test
