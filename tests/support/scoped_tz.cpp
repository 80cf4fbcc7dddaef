/*
 * Swaps TZ for a scope, calling tzset after each change.
 */
#include "tests/support/scoped_tz.h"

#include <stdlib.h>
#include <time.h>

namespace varnel::test {
namespace {

void set_tz(const std::optional<std::string>& tz) {
  if (tz) {
    setenv("TZ", tz->c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

}  // namespace

ScopedTz::ScopedTz(const std::optional<std::string>& tz) {
  // Copied before setenv can overwrite it; an unset TZ leaves saved_ empty, so the destructor
  // unsets it again.
  if (const char* now = getenv("TZ")) saved_ = now;
  set_tz(tz);
}

ScopedTz::~ScopedTz() { set_tz(saved_); }

}  // namespace varnel::test
