// Runs a piece of a test in a child process. A call that hangs or eats memory
// then fails the test instead of stalling or sinking the whole run, and the
// child may give up root, so that permissions apply as they do to any user.
#pragma once

#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

namespace quadrivo_test {

// The user a test runs as when it needs one who is not root and root runs it.
inline constexpr uid_t kNobody = 65534;

enum class RunAs {
  kSelf,
  kNotRoot,  // nobody when root runs the tests, else the user who does
};

struct ChildResult {
  std::string value;     // what the function returned
  std::string failure;   // why it returned nothing: it hung, died, grew, or threw
  bool skipped = false;  // no user but root was to be had; `failure` says why
};

namespace in_child_detail {

inline long ResidentBytes(pid_t pid) {
  std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

inline ChildResult Failed(std::string why, bool skipped = false) {
  ChildResult r;
  r.failure = std::move(why);
  r.skipped = skipped;
  return r;
}

[[noreturn]] inline void Report(int fd, char tag, const std::string& text) {
  const std::string message = tag + text;
  for (std::size_t done = 0; done < message.size();) {
    const ssize_t n = write(fd, message.data() + done, message.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  _exit(0);
}

}  // namespace in_child_detail

// Makes `path` belong to the user of RunAs::kNotRoot, as a user's own file or
// directory would; nothing to do when that user runs the tests.
inline bool GiveToNotRootUser(const std::string& path) {
  return geteuid() != 0 || lchown(path.c_str(), kNobody, kNobody) == 0;
}

// Runs `f` in a child, in directory `dir` when one is given. The child is
// killed when it has not returned after 10 seconds, or when it holds 256 MiB
// more than at its start. `f` must report through its result, not through
// gtest assertions, which the child cannot pass on.
inline ChildResult InChild(const std::function<std::string()>& f, RunAs who = RunAs::kSelf,
                           const std::string& dir = "") {
  using namespace std::chrono;
  namespace d = in_child_detail;
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return d::Failed("pipe failed");
  const long start_bytes = d::ResidentBytes(getpid());
  const pid_t child = fork();
  if (child < 0) return d::Failed("fork failed");
  if (child == 0) {
    close(pipe_fds[0]);
    const int out = pipe_fds[1];
    if (who == RunAs::kNotRoot && geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
         setresuid(kNobody, kNobody, kNobody) != 0))
      d::Report(out, 'S', std::string("cannot give up root for nobody: ") + std::strerror(errno));
    if (!dir.empty() && chdir(dir.c_str()) != 0)
      d::Report(out, 'S', "uid " + std::to_string(geteuid()) + " cannot enter " + dir + ": " + std::strerror(errno));
    try {
      d::Report(out, 'V', f());
    } catch (const std::exception& e) {
      d::Report(out, 'E', std::string("threw ") + e.what());
    } catch (...) {
      d::Report(out, 'E', "threw");
    }
  }
  close(pipe_fds[1]);

  std::string got;
  std::string failure;
  const auto give_up = steady_clock::now() + 10s;
  for (;;) {
    pollfd p{.fd = pipe_fds[0], .events = POLLIN, .revents = 0};
    if (poll(&p, 1, 10) > 0) {
      char buf[4096];
      const ssize_t n = read(pipe_fds[0], buf, sizeof buf);
      if (n > 0) {
        got.append(buf, static_cast<std::size_t>(n));
        continue;
      }
      if (n == 0 || errno != EINTR) break;
    }
    if (steady_clock::now() > give_up) {
      failure = "did not return within 10 seconds";
    } else if (d::ResidentBytes(child) > start_bytes + (256L << 20)) {
      failure = "grew past 256 MiB";
    }
    if (!failure.empty()) {
      kill(child, SIGKILL);
      break;
    }
  }
  close(pipe_fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!failure.empty()) return d::Failed(failure);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || got.empty())
    return d::Failed("the child died, status " + std::to_string(status));
  if (got[0] == 'S') return d::Failed(got.substr(1), true);
  if (got[0] == 'E') return d::Failed(got.substr(1));
  ChildResult r;
  r.value = got.substr(1);
  return r;
}

}  // namespace quadrivo_test
