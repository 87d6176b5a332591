#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Set in the process that runs one test: it runs what it is given.
constexpr char kOneTestVariable[] = "QUADRIVO_GUI_ONE_TEST";

// Runs `args` and returns what it wrote on standard output; "" and `ok`
// false when it could not run or failed.
std::string OutputOf(const std::vector<std::string>& args, bool& ok) {
  std::string command;
  for (const std::string& a : args) {
    command += " '";
    for (char c : a) command += c == '\'' ? std::string("'\\''") : std::string(1, c);
    command += "'";
  }
  std::string out;
  ok = false;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    ok = pclose(pipe) == 0;
  }
  return out;
}

// The full names of the tests that the arguments select, from the binary's
// own listing: "Suite." lines, each followed by its "  Name" lines; a type or
// a parameter may follow a name after blanks.
std::vector<std::string> SelectedTests(const std::vector<std::string>& args, bool& ok) {
  std::vector<std::string> list_args = args;
  list_args.push_back("--gtest_list_tests");
  std::istringstream listing(OutputOf(list_args, ok));
  std::vector<std::string> names;
  std::string line, suite;
  while (std::getline(listing, line)) {
    if (line.empty()) continue;
    if (line[0] != ' ') {
      suite = line.substr(0, line.find(' '));
    } else {
      const std::string name = line.substr(2);
      names.push_back(suite + name.substr(0, name.find(' ')));
    }
  }
  return names;
}

int RunOne(const std::vector<std::string>& args, const std::string& name) {
  std::vector<std::string> child = args;
  child.push_back("--gtest_filter=" + name);
  std::vector<char*> argv;
  for (std::string& a : child) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return 1;
  if (pid == 0) {
    setenv(kOneTestVariable, "1", 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Module state and windows outlive a test, so that each test runs in a
// process of its own, as ctest runs them. The process asked for several
// tests runs each one in a fresh child and sums up.
int RunEachInItsOwnProcess(const std::vector<std::string>& args) {
  bool ok = false;
  const std::vector<std::string> names = SelectedTests(args, ok);
  if (!ok) {
    std::fprintf(stderr, "gui_tests: cannot list the tests\n");
    return 1;
  }
  // A suite renamed under a filter that names it must not pass untried.
  if (names.empty()) {
    std::fprintf(stderr, "gui_tests: no test matches the filter\n");
    return 1;
  }
  std::vector<std::string> failed;
  for (const std::string& name : names)
    if (RunOne(args, name) != 0) failed.push_back(name);
  std::printf("gui_tests: %zu tests, each in its own process; %zu failed\n", names.size(), failed.size());
  for (const std::string& name : failed) std::printf("  FAILED %s\n", name.c_str());
  return failed.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  // The children must run this binary, whatever the shell's path finds.
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n > 0) args[0].assign(self, static_cast<std::size_t>(n));
  testing::InitGoogleTest(&argc, argv);
  // Listing the tests needs no display; running them does, and without one
  // every test must fail rather than pass untried.
  if (!testing::GTEST_FLAG(list_tests)) {
    if (!std::getenv(kOneTestVariable)) {
      // Without a filter of one test, run the selection test by test. The
      // given filter stays with the children: the last one given counts.
      bool ok = false;
      if (SelectedTests(args, ok).size() != 1 || !ok) return RunEachInItsOwnProcess(args);
      setenv(kOneTestVariable, "1", 1);  // a death test's child runs its test at once
    }
    int gtk_argc = 0;
    char** gtk_argv = nullptr;
    if (!gtk_init_check(&gtk_argc, &gtk_argv)) {
      std::fprintf(stderr, "gui_tests: cannot open the X display (run under scripts/with-x)\n");
      return 1;
    }
  }
  return RUN_ALL_TESTS();
}
