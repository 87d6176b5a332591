/*
 * Tests that Bell writes one BEL byte per call to standard output and raises an input/output error
 * when that write fails. Each test points standard output at a chosen descriptor through
 * StdoutRedirect, calls Bell inside that scope, and checks the result only after the scope has put
 * the old output back.
 */
#include "platform/core/bell.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/core/errors.h"
#include "tests/support/scoped_temp_dir.h"

namespace platform {
namespace {

// Points standard output at `fd` for the lifetime of the object.
class StdoutRedirect {
 public:
  explicit StdoutRedirect(int fd) : saved_(dup(STDOUT_FILENO)) {
    // Flushing first sends any text stdio still holds to the old output rather than into the
    // redirected file.
    std::fflush(stdout);
    dup2(fd, STDOUT_FILENO);
  }
  ~StdoutRedirect() {
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
  }

 private:
  // A duplicate of the old standard output, kept so the destructor can restore it.
  int saved_;
};

TEST(BellTest, WritesOneBelPerCallToStandardOutput) {
  quadrivo_test::ScopedTempDir dir;
  const std::string path = dir.Write("stdout", "");
  const int fd = open(path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  {
    StdoutRedirect redirect(fd);
    Bell();
    Bell();
    Bell();
  }
  close(fd);
  const std::string out = dir.Read("stdout");
  EXPECT_EQ(out, "\a\a\a");
}

TEST(BellTest, AFailedWriteRaises) {
  // Bell's write to this descriptor fails, which is the failure under test.
  const int fd = open("/dev/null", O_RDONLY);  // not writable
  ASSERT_GE(fd, 0);
  std::string message;
  {
    StdoutRedirect redirect(fd);
    try {
      Bell();
    } catch (const EInOutError& e) {
      message = e.what();
    }
  }
  close(fd);
  EXPECT_EQ(message, "Disk write error");
}

}  // namespace
}  // namespace platform
