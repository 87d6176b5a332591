// WriteFileAtomically: the settings file is replaced whole or not at all, and
// keeps what the user made of it: its links, its owner and mode, its refusal
// to be written.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/file_io.h"
#include "platform/core/textfile.h"

namespace platform {

using namespace file_io;

namespace {

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ReadLinkOrFail(const std::string& path) {
  std::string target(256, '\0');
  for (;;) {
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0) Fail(OpenErrorMessage(errno));
    if (static_cast<std::size_t>(n) < target.size()) {
      target.resize(static_cast<std::size_t>(n));
      return target;
    }
    target.resize(2 * target.size());
  }
}

// Where a write through a name lands: the name once its symbolic links are
// followed (a relative target counts from its link's directory), and what
// stands there, if anything.
struct WriteTarget {
  std::string name;
  bool exists = false;
  struct stat st {};
};

WriteTarget FindWriteTarget(const std::string& path) {
  constexpr int kMaxLinks = 40;  // the kernel's own limit for one lookup
  WriteTarget t{.name = path};
  for (int links = 0;; ++links) {
    if (::lstat(t.name.c_str(), &t.st) != 0) {
      // Nothing there, or a dangling link: the write creates the file.
      if (errno == ENOENT) return t;
      Fail(OpenErrorMessage(errno));
    }
    if (!S_ISLNK(t.st.st_mode)) {
      t.exists = true;
      return t;
    }
    if (links == kMaxLinks) Fail(OpenErrorMessage(ELOOP));
    const std::string link = ReadLinkOrFail(t.name);
    if (link.empty()) Fail("File not found");
    t.name = link.front() == '/' ? link : DirectoryOf(t.name) + "/" + link;
  }
}

// The file keeps what it is: its other names, its owner and mode, or its kind
// when it is no regular file. Not atomic: a write cut short leaves it short.
// Opened without waiting, so that a FIFO nobody reads fails at once.
void WriteInPlace(const std::string& path, std::string_view content) {
  UniqueFd fd(OpenOrFail(path, O_WRONLY | O_NONBLOCK));
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) Fail("Disk write error");
  MakeBlocking(fd.get(), "Disk write error");
  const bool regular = S_ISREG(st.st_mode);
  if (regular && ::ftruncate(fd.get(), 0) != 0) Fail("Disk write error");
  WriteAll(fd.get(), content);
  // A FIFO or a device has nothing to flush to disk.
  if (regular) FsyncOrFail(fd.get());
  CloseOrFail(fd.Release());
}

// The temporary names are "<file>.tmp-<pid>-<n>", in decimal without leading
// zeros. The pid in such a name's suffix "<pid>-<n>", or 0 for another name.
pid_t WriterPid(std::string_view suffix) {
  const auto decimal = [](std::string_view digits) {
    return !digits.empty() && digits.size() <= 20 && (digits.size() == 1 || digits[0] != '0') &&
           digits.find_first_not_of("0123456789") == std::string_view::npos;
  };
  const std::size_t dash = suffix.find('-');
  if (dash == std::string_view::npos || !decimal(suffix.substr(0, dash)) || !decimal(suffix.substr(dash + 1))) return 0;
  pid_t pid = 0;
  const auto [end, ec] = std::from_chars(suffix.data(), suffix.data() + dash, pid);
  return ec == std::errc() && end == suffix.data() + dash ? pid : 0;
}

// Removes what writers killed before their rename left beside the target:
// regular files of exactly that name whose process is gone. Nothing here may
// stop the write, so every failure is passed over.
void RemoveDeadWritersFiles(const std::string& target) {
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(DirectoryOf(target).c_str()), ::closedir);
  if (!dir) return;
  const std::string prefix = BaseName(target) + ".tmp-";
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(prefix)) continue;
    const pid_t pid = WriterPid(name.substr(prefix.size()));
    if (pid <= 0 || pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
    struct stat st;
    if (::fstatat(::dirfd(dir.get()), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
      (void)::unlinkat(::dirfd(dir.get()), entry->d_name, 0);
  }
}

// The new file beside the target, removed unless it has been renamed into place.
class TempFile {
 public:
  TempFile() = default;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (!placed_ && !name_.empty()) ::unlink(name_.c_str());
  }

  // False, with errno set and nothing left behind, when no new file can be
  // made, or none with the old file's permission bits. The owner and group
  // follow where the process may set them: only root gives a file away, a
  // user only to a group of theirs.
  bool Create(const std::string& target, const struct stat* old) {
    static std::atomic<unsigned long> counter{0};
    const std::string prefix = target + ".tmp-" + std::to_string(::getpid()) + "-";
    for (int attempt = 0;; ++attempt) {
      const std::string name = prefix + std::to_string(counter++);
      fd_.Reset(OpenRetrying(name, O_WRONLY | O_CREAT | O_EXCL, 0666));
      if (fd_.get() >= 0) {
        name_ = name;
        break;
      }
      // A leftover of an earlier process with our pid: take the next name.
      if (errno != EEXIST || attempt == 100) return false;
    }
    if (!old) return true;
    const int fd = fd_.get();
    if (::fchown(fd, old->st_uid, old->st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), old->st_gid);
    if (::fchmod(fd, old->st_mode & 07777) == 0) return true;
    const int err = errno;
    fd_.Reset();
    ::unlink(name_.c_str());
    name_.clear();
    errno = err;
    return false;
  }

  void Write(std::string_view content) {
    WriteAll(fd_.get(), content);
    FsyncOrFail(fd_.get());
    CloseOrFail(fd_.Release());
  }

  void RenameOver(const std::string& target) {
    if (::rename(name_.c_str(), target.c_str()) != 0) {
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
    placed_ = true;
  }

 private:
  std::string name_;
  UniqueFd fd_;
  bool placed_ = false;
};

}  // namespace

void WriteFileAtomically(const std::string& path, std::string_view content) {
  if (path.empty()) Fail("File not found");
  const WriteTarget target = FindWriteTarget(path);
  const struct stat* old = target.exists ? &target.st : nullptr;
  if (old) {
    if (S_ISDIR(old->st_mode)) Fail("Access denied");
    // A new file would cut the old one's other names off it, or put a plain
    // file where a FIFO or a device was.
    if (!S_ISREG(old->st_mode) || old->st_nlink > 1) return WriteInPlace(target.name, content);
    // A rename needs only the directory's permission; a file that its user
    // will not let be written must stay as it is all the same.
    ::close(OpenOrFail(target.name, O_WRONLY | O_NONBLOCK));
  }
  RemoveDeadWritersFiles(target.name);

  TempFile temp;
  if (!temp.Create(target.name, old)) {
    if (!old) Fail(OpenErrorMessage(errno));
    // No new file can stand beside the old one, say in a directory that may
    // not be written: the old one takes the text itself.
    return WriteInPlace(target.name, content);
  }
  temp.Write(content);
  temp.RenameOver(target.name);

  // Makes the rename itself durable. The new content is already in place, so
  // a failure here changes nothing the caller could act on.
  const int dir = ::open(DirectoryOf(target.name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    (void)::fsync(dir);
    ::close(dir);
  }
}

}  // namespace platform
