/*
 * Wraps the POSIX file calls so that each failure throws EInOutError with a short message the user
 * sees. Open, read, write, pwrite, ftruncate and fsync are tried again when a signal interrupts
 * them. ReadToEnd is built on ReadSome. UniqueFd closes without reporting errors; a caller whose
 * close must be checked takes the descriptor with Release() and passes it to CloseOrFail.
 */
#include "platform/core/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/errors.h"

namespace platform::file_io {

void Fail(const char* message) { throw EInOutError(message); }

// Any errno not listed gets "File access denied"; ELOOP gets the same message as ENOTDIR.
const char* OpenErrorMessage(int err) {
  switch (err) {
    case ENOENT:
      return "File not found";
    case ENOTDIR:
    case ELOOP:
      return "Path not found";
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
      return "Access denied";
    case EMFILE:
    case ENFILE:
      return "Too many open files";
    case ENAMETOOLONG:
      return "Invalid file name";
    default:
      return "File access denied";
  }
}

int OpenRetrying(const std::string& path, int flags, mode_t mode) {
  int fd;
  do {
    // O_CLOEXEC is added to every open, so no descriptor stays open across an exec.
    fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int OpenOrFail(const std::string& path, int flags, mode_t mode) {
  if (path.empty()) Fail("File not found");
  const int fd = OpenRetrying(path, flags, mode);
  if (fd < 0) Fail(OpenErrorMessage(errno));
  return fd;
}

void MakeBlocking(int fd, const char* message) {
  const int flags = ::fcntl(fd, F_GETFL);
  // Only O_NONBLOCK is cleared; every other status flag is written back as it was read.
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) Fail(message);
}

std::size_t ReadSome(int fd, char* data, std::size_t size) {
  ssize_t n;
  do {
    n = ::read(fd, data, size);
  } while (n < 0 && errno == EINTR);
  if (n < 0) Fail("Disk read error");
  return static_cast<std::size_t>(n);
}

std::string ReadToEnd(int fd, std::size_t chunk, std::size_t expected) {
  std::string bytes;
  // Reserving expected + chunk leaves room for the last, empty read: with expected 100 and chunk
  // 4096, 4196 bytes are reserved, and resizing to 100 + 4096 does not grow the string.
  if (expected > 0) bytes.reserve(expected + chunk);
  std::size_t used = 0;
  for (;;) {
    // At least `chunk` bytes stay free past `used`, so each read asks for at least that many.
    if (bytes.size() - used < chunk) bytes.resize(used + chunk);
    const std::size_t n = ReadSome(fd, bytes.data() + used, bytes.size() - used);
    if (n == 0) break;
    used += n;
  }
  bytes.resize(used);
  return bytes;
}

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // A write that returns 0 also fails, since the loop would otherwise never end.
    if (n <= 0) Fail("Disk write error");
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void WriteAllAt(int fd, std::string_view bytes, off_t offset) {
  while (!bytes.empty()) {
    const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail("Disk write error");
    bytes.remove_prefix(static_cast<std::size_t>(n));
    // The offset moves on by the bytes written, so a short pwrite carries on where it stopped.
    offset += n;
  }
}

void TruncateOrFail(int fd, off_t length) {
  int r;
  do {
    r = ::ftruncate(fd, length);
  } while (r != 0 && errno == EINTR);
  if (r != 0) Fail("Disk write error");
}

void FsyncOrFail(int fd) {
  int r;
  do {
    r = ::fsync(fd);
  } while (r != 0 && errno == EINTR);
  if (r != 0) Fail("Disk write error");
}

// Linux releases the descriptor even when close reports EINTR, so that is no
// failure; anything else may mean lost data.
void CloseOrFail(int fd) {
  if (::close(fd) != 0 && errno != EINTR) Fail("Disk write error");
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // "dir/f" gives "dir", "/f" gives "/", and "f" gives ".".
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

void UniqueFd::Reset(int fd) {
  // Any error from this close is ignored.
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

}  // namespace platform::file_io
