// The links a zone database's own description, its tzdata.zi, defines: each
// "L TARGET NAME" line, as NAME to TARGET. Read plainly, for the tests to
// check the packer and the archive against, not as the packer reads them.
//
//   database_links("/usr/share/zoneinfo").at("US/Eastern") == "America/New_York"
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace varnel::test {

// Empty without a tzdata.zi.
[[nodiscard]] std::map<std::string, std::string> database_links(const std::filesystem::path& database);

}  // namespace varnel::test
