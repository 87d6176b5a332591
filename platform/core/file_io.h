// POSIX file steps shared by the text files and the settings writer, each
// failing with the short EInOutError message the user sees.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace platform::file_io {

[[noreturn]] void Fail(const char* message);

// The message for an open that failed with `err`.
const char* OpenErrorMessage(int err);

// An empty name is a missing file here, never standard input.
int OpenOrFail(const std::string& path, int flags, mode_t mode = 0);

// Clears the O_NONBLOCK that kept an open from waiting.
void MakeBlocking(int fd, const char* message);

void WriteAll(int fd, std::string_view bytes);
void FsyncOrFail(int fd);
void CloseOrFail(int fd);

// "." for a bare name.
std::string DirectoryOf(const std::string& path);

// Owns a descriptor; Release() hands it on, for a close whose error counts.
class UniqueFd {
 public:
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd();
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int get() const { return fd_; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

}  // namespace platform::file_io
