#include "platform/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/errors.h"

namespace platform {

namespace {

[[noreturn]] void Fail(const char* message) { throw EInOutError(message); }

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

int OpenOrFail(const std::string& path, int flags, mode_t mode = 0) {
  // An empty name is a missing file here, never standard input.
  if (path.empty()) Fail("File not found");
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) Fail(OpenErrorMessage(errno));
  return fd;
}

// A directory opens for reading on POSIX, but is not a file to read.
int OpenForReading(const std::string& path) {
  const int fd = OpenOrFail(path, O_RDONLY);
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    Fail("File not found");
  }
  return fd;
}

std::size_t ReadSome(int fd, char* data, std::size_t size) {
  ssize_t n;
  do {
    n = ::read(fd, data, size);
  } while (n < 0 && errno == EINTR);
  if (n < 0) Fail("Disk read error");
  return static_cast<std::size_t>(n);
}

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail("Disk write error");
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Linux releases the descriptor even when close reports EINTR, so that is no
// failure; anything else may mean lost data.
void CloseOrFail(int fd) {
  if (::close(fd) != 0 && errno != EINTR) Fail("Disk write error");
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

TextReader::TextReader(const std::string& path) : fd_(OpenForReading(path)) {}

TextReader::~TextReader() {
  // Errors on this path have nowhere to go; Close() reports them.
  if (fd_ >= 0) ::close(fd_);
}

bool TextReader::Fill() {
  if (at_end_) return false;
  buf_.resize(kTextReaderBufferBytes);
  const std::size_t n = ReadSome(fd_, buf_.data(), buf_.size());
  buf_.resize(n);
  pos_ = 0;
  at_end_ = n == 0;
  return !at_end_;
}

std::string TextReader::ReadLine() {
  std::string line;
  ReadLine(line);
  return line;
}

void TextReader::ReadLine(std::string& line) {
  if (fd_ < 0) Fail("File not open");
  line.clear();
  for (;;) {
    if (pos_ == buf_.size() && !Fill()) return;
    // Two vectorised scans instead of find_first_of's test of every byte
    // against the set.
    const char* data = buf_.data() + pos_;
    const std::size_t avail = buf_.size() - pos_;
    const auto* lf = static_cast<const char*>(std::memchr(data, '\n', avail));
    const std::size_t lf_at = lf ? static_cast<std::size_t>(lf - data) : avail;
    const auto* cr = static_cast<const char*>(std::memchr(data, '\r', lf_at));
    std::size_t end = std::string::npos;
    if (cr)
      end = pos_ + static_cast<std::size_t>(cr - data);
    else if (lf)
      end = pos_ + lf_at;
    if (end == std::string::npos) {
      line.append(buf_, pos_);
      pos_ = buf_.size();
      continue;
    }
    line.append(buf_, pos_, end - pos_);
    pos_ = end + 1;
    if (buf_[end] == '\r') {
      // The LF of a CR LF may only arrive with the next read.
      if (pos_ == buf_.size()) Fill();
      if (pos_ < buf_.size() && buf_[pos_] == '\n') ++pos_;
    }
    return;
  }
}

bool TextReader::Eof() {
  if (fd_ < 0) Fail("File not open");
  return pos_ == buf_.size() && !Fill();
}

void TextReader::Close() {
  if (fd_ < 0) return;
  const int fd = fd_;
  fd_ = -1;
  CloseOrFail(fd);
}

TextWriter::TextWriter(const std::string& path)
    : fd_(OpenOrFail(path, O_WRONLY | O_CREAT | O_TRUNC, 0666)) {}

TextWriter::~TextWriter() {
  // Errors on this path have nowhere to go; Close() reports them.
  if (fd_ >= 0) ::close(fd_);
}

void TextWriter::WriteLine(std::string_view line) {
  if (fd_ < 0) Fail("File not open");
  std::string bytes;
  bytes.reserve(line.size() + 1);
  bytes.append(line);
  bytes += '\n';
  WriteAll(fd_, bytes);
}

void TextWriter::Close() {
  if (fd_ < 0) return;
  const int fd = fd_;
  fd_ = -1;
  CloseOrFail(fd);
}

bool FileExists(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string ReadWholeFile(const std::string& path) {
  const int fd = OpenForReading(path);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }  // read-only: nothing can be lost
  } closer{fd};
  std::string bytes;
  struct stat st;
  // Room for the whole file and the read that finds its end: one allocation.
  if (::fstat(fd, &st) == 0 && st.st_size > 0) {
    bytes.reserve(static_cast<std::size_t>(st.st_size) + kTextReaderBufferBytes);
  }
  std::size_t used = 0;
  for (;;) {
    if (bytes.size() - used < kTextReaderBufferBytes) bytes.resize(used + kTextReaderBufferBytes);
    const std::size_t n = ReadSome(fd, bytes.data() + used, bytes.size() - used);
    if (n == 0) break;
    used += n;
  }
  bytes.resize(used);
  return bytes;
}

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
