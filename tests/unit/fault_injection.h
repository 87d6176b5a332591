// Runs the file layer's calls in a program of their own (file_layer_tool) with
// the fault shim preloaded, so that chosen system calls fail or do something
// as they would on a full disk or under a user who swaps files; see
// tests/support/fault_shim.cc for the rules. The program runs from a child
// (InChild), which may give up root first.
#pragma once

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/unit/in_child.h"
#include "tests/support/scoped_temp_dir.h"

extern char** environ;

namespace quadrivo_test {

struct Faults {
  std::string rules;  // QUADRIVO_FAULTS
  std::string run;    // QUADRIVO_FAULTS_RUN
  std::string log;    // QUADRIVO_FAULTS_LOG
  std::string watch;  // QUADRIVO_FAULTS_WATCH
};

namespace fault_detail {

// Copies of the tool and the shim that any user may run: the build tree may
// lie under a directory that only its owner may enter.
inline const std::string& ReachableCopies() {
  namespace fs = std::filesystem;
  static const ScopedTempDir dir;
  static const bool copied = [] {
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    fs::copy_file(QUADRIVO_FILE_LAYER_TOOL, dir.Path("file_layer_tool"));
    fs::copy_file(QUADRIVO_FAULT_SHIM, dir.Path("fault_shim.so"));
    return true;
  }();
  (void)copied;
  return dir.path();
}

inline std::string RunTool(const std::vector<std::string>& args, const Faults& faults, const std::string& tools) {
  std::vector<std::string> env;
  std::string asan = "verify_asan_link_order=0";  // the shim comes before the sanitizer's runtime
  for (char** e = environ; *e; ++e) {
    const std::string_view v = *e;
    if (v.starts_with("ASAN_OPTIONS=")) {
      asan = std::string(v.substr(13)) + ":" + asan;
    } else if (!v.starts_with("LD_PRELOAD=") && !v.starts_with("QUADRIVO_FAULTS")) {
      env.emplace_back(v);
    }
  }
  env.push_back("ASAN_OPTIONS=" + asan);
  env.push_back("LD_PRELOAD=" + tools + "/fault_shim.so");
  if (!faults.rules.empty()) env.push_back("QUADRIVO_FAULTS=" + faults.rules);
  if (!faults.run.empty()) env.push_back("QUADRIVO_FAULTS_RUN=" + faults.run);
  if (!faults.log.empty()) env.push_back("QUADRIVO_FAULTS_LOG=" + faults.log);
  if (!faults.watch.empty()) env.push_back("QUADRIVO_FAULTS_WATCH=" + faults.watch);
  std::vector<std::string> argv = {tools + "/file_layer_tool"};
  argv.insert(argv.end(), args.begin(), args.end());
  const auto pointers = [](std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (std::string& s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
  };
  std::vector<char*> argp = pointers(argv), envp = pointers(env);

  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  pid_t pid;
  const int spawned = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    throw std::runtime_error("cannot start " + argv[0]);
  }
  std::string printed;
  char buf[4096];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) != 0;) {
    if (n > 0) printed.append(buf, static_cast<std::size_t>(n));
    if (n < 0 && errno != EINTR) break;
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("file_layer_tool ended with status " + std::to_string(status));
  return printed;
}

}  // namespace fault_detail

// Runs `file_layer_tool ARGS...` under `faults`, in `dir` when one is given.
// The result's value is what it printed: the message of the input/output
// error raised, "" for none.
inline ChildResult RunFileLayer(const std::vector<std::string>& args, const Faults& faults = {},
                                RunAs who = RunAs::kSelf, const std::string& dir = "") {
  const std::string& tools = fault_detail::ReachableCopies();
  return InChild(
      [&] {
        umask(022);
        return fault_detail::RunTool(args, faults, tools);
      },
      who, dir);
}

}  // namespace quadrivo_test
