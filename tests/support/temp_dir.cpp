/*
 * Makes a uniquely named directory, writes files below it and deletes the whole tree when the
 * object is destroyed.
 */
#include "tests/support/temp_dir.h"

#include <stdlib.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace varnel::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "varnel-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  // mkdtemp has replaced the X's in place, so `pattern` now holds the real name.
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload keeps a filesystem error from throwing out of the destructor.
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::write(std::string_view relative, std::span<const std::byte> bytes) const {
  const auto file = path_ / relative;
  std::filesystem::create_directories(file.parent_path());
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(file.c_str(), "wb"), &std::fclose);
  if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out.get()) != bytes.size()) {
    throw std::runtime_error("cannot write " + file.string());
  }
  return file;
}

}  // namespace varnel::test
