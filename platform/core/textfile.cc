#include "platform/core/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/core/file_io.h"

namespace platform {

using namespace file_io;

namespace {

// Only a regular file is a file to read: a FIFO would hold the open until a
// writer comes, and a device (/dev/zero) may never end. O_NONBLOCK lets the
// open of a FIFO return at once; a socket fails it with ENXIO.
int OpenForReading(const std::string& path) {
  if (path.empty()) Fail("File not found");
  const int opened = OpenRetrying(path, O_RDONLY | O_NONBLOCK);
  if (opened < 0) Fail(errno == ENXIO ? "File not found" : OpenErrorMessage(errno));
  UniqueFd fd(opened);
  struct stat st;
  // The file is open, so a failed look at it is a failed read.
  if (::fstat(fd.get(), &st) != 0) Fail("Disk read error");
  if (!S_ISREG(st.st_mode)) Fail("File not found");
  MakeBlocking(fd.get(), "Disk read error");
  return fd.Release();
}

}  // namespace

TextReader::TextReader(const std::string& path) : fd_(OpenForReading(path)) {}

bool TextReader::Fill() {
  if (at_end_) return false;
  buf_.resize(kTextReaderBufferBytes);
  const std::size_t n = ReadSome(fd_.get(), buf_.data(), buf_.size());
  buf_.resize(n);
  pos_ = 0;
  cr_known_ = false;
  at_end_ = n == 0;
  return !at_end_;
}

std::size_t TextReader::NextCr() {
  if (!cr_known_ || cr_ < pos_) {
    const auto* cr = static_cast<const char*>(std::memchr(buf_.data() + pos_, '\r', buf_.size() - pos_));
    cr_ = cr ? static_cast<std::size_t>(cr - buf_.data()) : buf_.size();
    cr_known_ = true;
  }
  return cr_;
}

std::string_view TextReader::ReadLine() {
  if (fd_.get() < 0) Fail("File not open");
  line_.clear();
  bool spans = false;  // the line began in an earlier buffer and is in line_
  for (;;) {
    if (pos_ == buf_.size() && !Fill()) return line_;
    // A vectorised scan for the LF instead of find_first_of's test of every
    // byte against the set; the CR is looked for far ahead, once.
    const char* data = buf_.data() + pos_;
    const std::size_t avail = buf_.size() - pos_;
    const auto* lf = static_cast<const char*>(std::memchr(data, '\n', avail));
    const std::size_t lf_at = lf ? static_cast<std::size_t>(lf - data) : avail;
    const std::size_t cr_at = NextCr() - pos_;
    const bool cr = cr_at < lf_at;
    if (!cr && !lf) {
      line_.append(data, avail);
      spans = true;
      pos_ = buf_.size();
      continue;
    }
    const std::size_t length = cr ? cr_at : lf_at;
    const std::string_view piece(data, length);
    pos_ += length + 1;
    if (cr) {
      if (pos_ == buf_.size()) {
        // The LF of a CR LF may only arrive with the next read, which
        // replaces the buffer the piece lies in.
        line_.append(piece);
        if (Fill() && buf_[pos_] == '\n') ++pos_;
        return line_;
      }
      if (buf_[pos_] == '\n') ++pos_;
    }
    if (!spans) return piece;
    line_.append(piece);
    return line_;
  }
}

bool TextReader::Eof() {
  if (fd_.get() < 0) Fail("File not open");
  return pos_ == buf_.size() && !Fill();
}

void TextReader::Close() {
  if (fd_.get() >= 0) CloseOrFail(fd_.Release());
}

bool FileExists(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string ReadWholeFile(const std::string& path) {
  const UniqueFd file(OpenForReading(path));  // read-only: no close error loses data
  struct stat st;
  const bool sized = ::fstat(file.get(), &st) == 0 && st.st_size > 0;
  return ReadToEnd(file.get(), kTextReaderBufferBytes, sized ? static_cast<std::size_t>(st.st_size) : 0);
}

}  // namespace platform
