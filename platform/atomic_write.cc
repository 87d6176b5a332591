// WriteFileAtomically: the settings file is replaced whole or not at all.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <string_view>

#include "platform/file_io.h"
#include "platform/textfile.h"

namespace platform {

using namespace file_io;

void WriteFileAtomically(const std::string& path, std::string_view content) {
  if (path.empty()) Fail("File not found");
  static std::atomic<unsigned long> counter{0};

  // Removes the new file unless it has been renamed into place.
  struct TempFile {
    std::string name;
    int fd = -1;
    bool placed = false;
    ~TempFile() {
      if (fd >= 0) ::close(fd);
      if (!placed && !name.empty()) ::unlink(name.c_str());
    }
  } temp;

  const std::string prefix = path + ".tmp-" + std::to_string(::getpid()) + "-";
  for (int attempt = 0;; ++attempt) {
    const std::string name = prefix + std::to_string(counter++);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      temp.name = name;
      temp.fd = fd;
      break;
    }
    // A leftover of an earlier process with our pid: take the next name.
    if ((errno != EEXIST && errno != EINTR) || attempt == 100) Fail(OpenErrorMessage(errno));
  }

  WriteAll(temp.fd, content);
  int r;
  do {
    r = ::fsync(temp.fd);
  } while (r != 0 && errno == EINTR);
  if (r != 0) Fail("Disk write error");
  const int fd = temp.fd;
  temp.fd = -1;
  CloseOrFail(fd);

  if (::rename(temp.name.c_str(), path.c_str()) != 0) {
    switch (errno) {
      case EISDIR:
      case EACCES:
      case EPERM:
      case EBUSY:
      case EROFS:
        Fail("Access denied");
      case ENOENT:
        Fail("File not found");
      case ENOTDIR:
        Fail("Path not found");
      default:
        Fail("Disk write error");
    }
  }
  temp.placed = true;

  // Makes the rename itself durable. The new content is already in place, so
  // a failure here changes nothing the caller could act on.
  const int dir = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    (void)::fsync(dir);
    ::close(dir);
  }
}

}  // namespace platform
