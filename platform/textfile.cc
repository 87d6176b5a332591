#include "platform/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/file_io.h"

namespace platform {

using namespace file_io;

namespace {

// Only a regular file is a file to read: a FIFO would hold the open until a
// writer comes, and a device (/dev/zero) may never end. O_NONBLOCK lets the
// open of a FIFO return at once; a socket fails it with ENXIO.
int OpenForReading(const std::string& path) {
  if (path.empty()) Fail("File not found");
  int opened;
  do {
    opened = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  } while (opened < 0 && errno == EINTR);
  if (opened < 0) Fail(errno == ENXIO ? "File not found" : OpenErrorMessage(errno));
  UniqueFd fd(opened);
  struct stat st;
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) Fail("File not found");
  MakeBlocking(fd.get(), "Disk read error");
  return fd.Release();
}

std::size_t ReadSome(int fd, char* data, std::size_t size) {
  ssize_t n;
  do {
    n = ::read(fd, data, size);
  } while (n < 0 && errno == EINTR);
  if (n < 0) Fail("Disk read error");
  return static_cast<std::size_t>(n);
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
  const UniqueFd file(OpenForReading(path));  // read-only: no close error loses data
  const int fd = file.get();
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

}  // namespace platform
