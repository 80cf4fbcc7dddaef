/*
 * Reads tzdata.zi line by line, keeping the links and skipping the rest. A missing file fails the
 * first read, which leaves the map empty.
 */
#include "tests/support/database_links.h"

#include <fstream>
#include <limits>

namespace varnel::test {

std::map<std::string, std::string> database_links(const std::filesystem::path& database) {
  std::map<std::string, std::string> links;
  std::ifstream description(database / "tzdata.zi");
  for (std::string kind, target, name; description >> kind;) {
    if (kind == "L" && description >> target >> name) links[name] = target;
    // Drops the unread rest, so the next word read starts a line.
    description.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  return links;
}

}  // namespace varnel::test
