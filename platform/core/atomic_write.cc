// WriteFileAtomically: the settings file is replaced whole or not at all, and
// keeps what the user made of it: its links, its owner and mode, its refusal
// to be written.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/errors.h"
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

// A full or failing disk: the write fails where it stands and is never sent
// elsewhere, where it would fail again or do worse.
bool DiskFailure(int err) { return err == ENOSPC || err == EDQUOT || err == EIO; }

const char* CreateErrorMessage(int err) { return DiskFailure(err) ? "Disk write error" : OpenErrorMessage(err); }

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

// Opens the name that FindWriteTarget ended at without following a link:
// whoever may write its directory could have put one there since. Opened
// without waiting, so that a FIFO nobody reads fails at once.
int OpenFinalName(const WriteTarget& t, int flags) {
  const int fd = OpenRetrying(t.name, flags | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) Fail(errno == ELOOP ? "Access denied" : OpenErrorMessage(errno));
  return fd;
}

// Opens the file that FindWriteTarget found there and no other.
int OpenTarget(const WriteTarget& t, int flags) {
  UniqueFd fd(OpenFinalName(t, flags));
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) Fail("Disk write error");
  if (st.st_dev != t.st.st_dev || st.st_ino != t.st.st_ino) Fail("Access denied");
  return fd.Release();
}

// A FIFO or a device takes the text as it comes: it has nothing to empty,
// flush or put back.
void WriteToDevice(const WriteTarget& t, std::string_view content) {
  UniqueFd fd(OpenTarget(t, O_WRONLY));
  MakeBlocking(fd.get(), "Disk write error");
  WriteAll(fd.get(), content);
  CloseOrFail(fd.Release());
}

// After a failed step of WriteInPlace. Its error is the one to report, so a
// failure here is passed over: there is nothing more to try.
void PutBack(int fd, std::string_view old) {
  try {
    WriteAllAt(fd, old, 0);
    TruncateOrFail(fd, static_cast<off_t>(old.size()));
    FsyncOrFail(fd);
  } catch (const EInOutError&) {
  }
}

// The file keeps its inode, and with it its other names, its owner and its
// mode. It is never emptied first: the new text goes over the old, and the
// old bytes, read beforehand, go back when a step fails.
void WriteInPlace(const WriteTarget& t, std::string_view content) {
  UniqueFd fd(OpenTarget(t, O_RDWR));
  const std::string old = ReadToEnd(fd.get(), kTextReaderBufferBytes, static_cast<std::size_t>(t.st.st_size));
  try {
    WriteAllAt(fd.get(), content, 0);
    FsyncOrFail(fd.get());
    if (content.size() < old.size()) {
      TruncateOrFail(fd.get(), static_cast<off_t>(content.size()));
      FsyncOrFail(fd.get());
    }
  } catch (const EInOutError&) {
    PutBack(fd.get(), old);
    throw;
  }
  // The close is left unchecked: the text is on disk, so a failure could only
  // report a failed Quit over a file that holds the new text whole.
}

// The temporary names are "<file>.tmp-<pid>-<n>", in decimal without leading
// zeros; the pid only keeps the names of live writers apart.
bool IsWriterSuffix(std::string_view suffix) {
  const auto decimal = [](std::string_view digits) {
    return !digits.empty() && digits.size() <= 20 && (digits.size() == 1 || digits[0] != '0') &&
           digits.find_first_not_of("0123456789") == std::string_view::npos;
  };
  const std::size_t dash = suffix.find('-');
  return dash != std::string_view::npos && decimal(suffix.substr(0, dash)) && decimal(suffix.substr(dash + 1));
}

// Removes what writers killed before their rename left beside the target:
// regular files of exactly that name that no writer holds locked. A pid says
// nothing here: a writer in another pid namespace (a container sharing the
// folder) has one that names no process, or another process, in ours. Another
// user's file that cannot be opened cannot be locked, so it stays. Nothing
// here may stop the write, so every failure is passed over.
void RemoveLeftovers(const std::string& target) {
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(DirectoryOf(target).c_str()), ::closedir);
  if (!dir) return;
  const int dir_fd = ::dirfd(dir.get());
  const std::string prefix = BaseName(target) + ".tmp-";
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(prefix) || !IsWriterSuffix(name.substr(prefix.size()))) continue;
    // Only a regular file is opened: opening a device may do something.
    struct stat seen;
    if (::fstatat(dir_fd, entry->d_name, &seen, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(seen.st_mode)) continue;
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int opened = ::openat(dir_fd, entry->d_name, O_RDONLY | kFlags);
    if (opened < 0 && errno == EACCES) opened = ::openat(dir_fd, entry->d_name, O_WRONLY | kFlags);
    if (opened < 0) continue;
    const UniqueFd file(opened);
    // A live writer holds its lock, a dead one's went with it. A file no
    // longer linked was removed by another clean-up just before this one.
    struct stat now;
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0 || ::fstat(file.get(), &now) != 0 || now.st_nlink == 0 ||
        now.st_dev != seen.st_dev || now.st_ino != seen.st_ino)
      continue;
    (void)::unlinkat(dir_fd, entry->d_name, 0);
  }
}

// The new file beside the target, locked while it lives and removed unless it
// has been renamed into place.
class TempFile {
 public:
  enum class Made {
    kMade,
    kRefused,  // no new file may stand there, or none with the old one's owner, group and mode
    kFailed,   // error() says why
  };

  TempFile() = default;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() { Discard(); }  // the lock goes after the name

  int error() const { return error_; }

  // Nothing is left behind unless the file is made.
  Made Create(const std::string& target, const struct stat* old) {
    static std::atomic<unsigned long> counter{0};
    const std::string prefix = target + ".tmp-" + std::to_string(::getpid()) + "-";
    // Private to its owner until it has the old file's mode; a new settings
    // file takes what the umask leaves of 0666, as any new file does.
    const mode_t mode = old ? 0600 : 0666;
    struct stat st;
    for (int attempt = 0;; ++attempt) {
      if (attempt == 100) return Failed(EEXIST);
      const std::string name = prefix + std::to_string(counter++);
      const int fd = OpenRetrying(name, O_WRONLY | O_CREAT | O_EXCL, mode);
      if (fd < 0) {
        // A leftover of an earlier process with our pid: take the next name.
        if (errno == EEXIST) continue;
        return Refuses(errno) ? Refused(errno) : Failed(errno);
      }
      fd_.Reset(fd);
      name_ = name;
      // The lock lives on a second descriptor of the same open file, so that
      // the first one's close can be checked before the rename.
      lock_.Reset(::dup(fd));
      if (lock_.get() < 0) return Failed(errno);
      // A clean-up that took the file for a dead writer's before the lock was
      // held removes it. A filesystem without locks has no clean-up that
      // could, so the file goes on unlocked there.
      if (::flock(lock_.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        Forget();
        continue;
      }
      if (::fstat(fd, &st) != 0) return Failed(errno);
      if (st.st_nlink > 0) break;
      Forget();
    }
    if (!old) return Made::kMade;

    // Only root gives a file away, a user only to a group of theirs. The mode
    // comes last: a change of owner clears the set-id bits.
    const int fd = fd_.get();
    if ((st.st_uid != old->st_uid || st.st_gid != old->st_gid) && ::fchown(fd, old->st_uid, old->st_gid) != 0)
      return NotGiven(errno);
    if (::fchmod(fd, old->st_mode & 07777) != 0) return NotGiven(errno);
    // Some filesystems take either change without making it.
    if (::fstat(fd, &st) != 0) return Failed(errno);
    if (st.st_uid != old->st_uid || st.st_gid != old->st_gid || (st.st_mode & 07777) != (old->st_mode & 07777))
      return Refused(EPERM);
    return Made::kMade;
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
    name_.clear();
  }

 private:
  // The directory will have no new file of that name: the old file is then
  // written where it stands.
  static bool Refuses(int err) { return err == EACCES || err == EPERM || err == EROFS || err == ENAMETOOLONG; }

  Made Failed(int err) {
    Discard();
    error_ = err;
    return Made::kFailed;
  }
  Made Refused(int err) {
    Discard();
    error_ = err;
    return Made::kRefused;
  }
  Made NotGiven(int err) { return DiskFailure(err) ? Failed(err) : Refused(err); }

  // Lets go of a file that a clean-up has taken, without removing it.
  void Forget() {
    name_.clear();
    fd_.Reset();
    lock_.Reset();
  }
  void Discard() {
    if (!name_.empty()) ::unlink(name_.c_str());
    Forget();
  }

  std::string name_;  // while the file is ours to remove
  UniqueFd fd_;
  UniqueFd lock_;
  int error_ = 0;
};

}  // namespace

void WriteFileAtomically(const std::string& path, std::string_view content) {
  if (path.empty()) Fail("File not found");
  const WriteTarget target = FindWriteTarget(path);
  const struct stat* old = target.exists ? &target.st : nullptr;
  if (old) {
    if (S_ISDIR(old->st_mode)) Fail("Access denied");
    // A new file would put a plain file where a FIFO or a device was, or cut
    // the old one's other names off it.
    if (!S_ISREG(old->st_mode)) return WriteToDevice(target, content);
    if (old->st_nlink > 1) return WriteInPlace(target, content);
    // A rename needs only the directory's permission; a file that its user
    // will not let be written must stay as it is all the same. Another
    // reader's Quit may have put a new file there since, of the same mode.
    const UniqueFd writable(OpenFinalName(target, O_WRONLY));
  }
  RemoveLeftovers(target.name);

  TempFile temp;
  switch (temp.Create(target.name, old)) {
    case TempFile::Made::kMade:
      break;
    case TempFile::Made::kRefused:
      if (old) return WriteInPlace(target, content);
      Fail(OpenErrorMessage(temp.error()));
    case TempFile::Made::kFailed:
      Fail(CreateErrorMessage(temp.error()));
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
