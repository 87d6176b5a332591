#include "platform/core/standard_streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

// Runs `body` in a child process and returns its exit status (-1 when it did
// not exit normally), so that closing standard descriptors spares the runner.
template <class F>
int InChild(F body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(FillClosedStandardDescriptorsTest, ClosedOnesAreTakenAndStillFailLikeClosedStreams) {
  const int status = InChild([] {
    close(STDIN_FILENO);
    close(STDOUT_FILENO);
    FillClosedStandardDescriptors();
    if (fcntl(STDIN_FILENO, F_GETFD) == -1 || fcntl(STDOUT_FILENO, F_GETFD) == -1) return 1;
    // The next file opened (the X connection) gets none of the three.
    if (open("/dev/null", O_RDONLY) <= STDERR_FILENO) return 2;
    char c;
    if (write(STDOUT_FILENO, "\a", 1) != -1 || errno != EBADF) return 3;
    if (read(STDIN_FILENO, &c, 1) != -1 || errno != EBADF) return 4;
    return 0;
  });
  EXPECT_EQ(status, 0);
}

TEST(FillClosedStandardDescriptorsTest, OpenOnesAreLeftAlone) {
  const int status = InChild([] {
    int fds[2];
    if (pipe(fds) != 0 || dup2(fds[1], STDOUT_FILENO) < 0) return 1;
    FillClosedStandardDescriptors();
    if (write(STDOUT_FILENO, "x", 1) != 1) return 2;
    char c = 0;
    return read(fds[0], &c, 1) == 1 && c == 'x' ? 0 : 3;
  });
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace platform
