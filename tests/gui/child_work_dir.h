// The working directory of a death test's child. The "threadsafe" style runs
// the whole test again in a new process, so a directory made before the death
// statement would be made twice, and the child, which ends inside the
// statement, would leave its own behind unseen. This one is made by the
// child inside the statement and named after the parent's process id: the
// parent looks at what the child left there, then removes it.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "tests/support/scoped_temp_dir.h"

namespace quadrivo_test {

class ChildWorkDir {
 public:
  // In the parent, before the death statement (and again, unused, in the
  // child that runs the test anew).
  ChildWorkDir() : path_(PathFor(getpid())) { RemoveTree(path_); }
  ~ChildWorkDir() { RemoveTree(path_); }
  ChildWorkDir(const ChildWorkDir&) = delete;
  ChildWorkDir& operator=(const ChildWorkDir&) = delete;

  // True once the child has made the directory.
  bool Made() const { return std::filesystem::is_directory(path_); }
  std::string Path(const std::string& name) const { return path_ + "/" + name; }

  // Inside the death statement: makes the directory, copies `fixture` (a
  // folder under tests/fixtures) into it and works there.
  static void EnterInChild(const std::string& fixture = "") {
    namespace fs = std::filesystem;
    const std::string path = PathFor(getppid());
    if (!fs::create_directory(path)) throw std::runtime_error(path + " is there already");
    if (!fixture.empty()) fs::copy(fs::path(QUADRIVO_FIXTURES) / fixture, path, fs::copy_options::recursive);
    fs::current_path(path);
  }

 private:
  static std::string PathFor(pid_t parent) {
    return (std::filesystem::temp_directory_path() / ("quadrivo-gui-child-" + std::to_string(parent))).string();
  }

  std::string path_;
};

}  // namespace quadrivo_test
