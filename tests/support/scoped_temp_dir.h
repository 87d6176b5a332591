// A fresh directory under $TMPDIR for one test, removed with everything in it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace quadrivo_test {

// Removes `path` and all under it. A test may leave a directory that may not
// be read or written; its owner may still give that back, and removal needs
// it. A leftover in $TMPDIR must not fail a test, so errors are passed over.
inline void RemoveTree(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ignored;
  const auto open_up = [&](const fs::path& dir) {
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
  };
  open_up(path);
  for (fs::recursive_directory_iterator it(path, ignored), end; it != end; it.increment(ignored)) {
    if (it->symlink_status(ignored).type() == fs::file_type::directory) open_up(it->path());
  }
  fs::remove_all(path, ignored);
}

class ScopedTempDir {
 public:
  ScopedTempDir() {
    std::string name = (std::filesystem::temp_directory_path() / "quadrivo-test-XXXXXX").string();
    if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = name;
  }
  ~ScopedTempDir() { RemoveTree(path_); }
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string Path(std::string_view name) const { return path_ + "/" + std::string(name); }

  // Writes `content` byte for byte, making the folders on the way, and
  // returns the file's path.
  std::string Write(std::string_view name, std::string_view content) const {
    const std::string file = Path(name);
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) throw std::runtime_error("cannot write " + file);
    return file;
  }

  std::string Read(std::string_view name) const {
    std::ifstream in(Path(name), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + Path(name));
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  void Remove(std::string_view name) const { std::filesystem::remove_all(Path(name)); }

 private:
  std::string path_;
};

}  // namespace quadrivo_test
