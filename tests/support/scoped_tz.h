// TZ set (or unset) for a scope and the C library told so, then restored
// to what it was, with the C library told again.
//
//   { ScopedTz tz("America/New_York"); localtime_r(...); }  // TZ as before here
#pragma once

#include <optional>
#include <string>

namespace varnel::test {

class ScopedTz {
 public:
  explicit ScopedTz(const std::optional<std::string>& tz);
  ScopedTz(const ScopedTz&) = delete;
  ScopedTz& operator=(const ScopedTz&) = delete;
  ~ScopedTz();

 private:
  std::optional<std::string> saved_;
};

}  // namespace varnel::test
