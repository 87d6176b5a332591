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

// open() with O_CLOEXEC, tried again when a signal cut it short: -1 and
// errno on failure.
int OpenRetrying(const std::string& path, int flags, mode_t mode = 0);

// An empty name is a missing file here, never standard input.
int OpenOrFail(const std::string& path, int flags, mode_t mode = 0);

// Clears the O_NONBLOCK that kept an open from waiting.
void MakeBlocking(int fd, const char* message);

// One read of up to `size` bytes; 0 at the end of the file.
std::size_t ReadSome(int fd, char* data, std::size_t size);
// The bytes from the descriptor's offset to the end, read `chunk` at a time;
// room for `expected` of them and the read that finds the end is made at once.
std::string ReadToEnd(int fd, std::size_t chunk, std::size_t expected = 0);

void WriteAll(int fd, std::string_view bytes);
// Writes at `offset` without moving the descriptor's offset.
void WriteAllAt(int fd, std::string_view bytes, off_t offset);
void TruncateOrFail(int fd, off_t length);
void FsyncOrFail(int fd);
void CloseOrFail(int fd);

// "." for a bare name.
std::string DirectoryOf(const std::string& path);

// Owns a descriptor (-1: none); Release() hands it on, for a close whose
// error counts.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() { Reset(); }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int get() const { return fd_; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes the descriptor held, if any, and takes `fd`. A close here has
  // nowhere to report to; one that must be checked goes through Release()
  // and CloseOrFail.
  void Reset(int fd = -1);

 private:
  int fd_ = -1;
};

}  // namespace platform::file_io
