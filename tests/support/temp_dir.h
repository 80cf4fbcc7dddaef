// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace varnel::test {

class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();

  [[nodiscard]] const std::filesystem::path& path() const { return path_; }
  // The path as text ending in "/", the form a zone directory takes.
  [[nodiscard]] std::string dir() const { return path_.string() + "/"; }

  // Writes `bytes` to `relative`, creating directories on the way.
  std::filesystem::path write(std::string_view relative, std::span<const std::byte> bytes) const;
  std::filesystem::path write(std::string_view relative, std::string_view text) const {
    return write(relative, std::as_bytes(std::span(text)));
  }

 private:
  std::filesystem::path path_;
};

}  // namespace varnel::test
