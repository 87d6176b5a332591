// Text files with input/output checking: every failed open, read, write or
// close raises EInOutError at once. Files are closed by the destructor on
// every path.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/file_io.h"
#include "platform/core/line_source.h"

namespace platform {

// Bytes that TextReader asks for at each read (and ReadWholeFile at least).
inline constexpr std::size_t kTextReaderBufferBytes = 64 * 1024;

// Reads a text file line by line through a buffer; a line that lies within the
// buffer is handed out without a copy. An empty name fails like a missing file
// (it never means standard input); so does anything but a regular file (a
// directory, a FIFO, a socket, a device), at once and without reading.
class TextReader final : public LineSource {
 public:
  explicit TextReader(const std::string& path);
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  std::string_view ReadLine() override;
  bool Eof() override;
  void Close();

 private:
  bool Fill();            // false at end of file
  file_io::UniqueFd fd_;  // closed on every path; Close() reports its error
  std::string buf_;
  std::string line_;  // a line that a read of the buffer cut in two
  // The first CR at or after pos_ (buf_.size() when none), found once for
  // many lines: most files hold none.
  std::size_t NextCr();
  std::size_t cr_ = 0;
  bool cr_known_ = false;
  std::size_t pos_ = 0;
  bool at_end_ = false;
};

// True for an existing regular file; links count by their target. A directory,
// a FIFO, a socket or a device is no file here: nothing that TextReader would
// read.
bool FileExists(const std::string& path);

// The whole file's bytes. Raises EInOutError when it cannot be opened or read;
// it opens what TextReader opens.
std::string ReadWholeFile(const std::string& path);

// Makes the file that `path` names hold exactly `content`. Symbolic links are
// followed, and the file at their end is replaced: written to a new file in its
// directory with its owner, group and permission bits, flushed to disk and
// renamed over it, so that a write cut short leaves the old file whole. On any
// failure there the new file is removed, the old one is left as it was, and
// EInOutError is raised. An existing file that the process may not open for
// writing is refused ("Access denied").
//
// The file is written in place instead (emptied, written, flushed) when
// replacing it would lose what it is: when it has other hard links, when it is
// no regular file (a FIFO, a device), or when no new file can be made beside
// it. Such a write is not atomic.
//
// Before writing, the temporary files of earlier writers of the same file that
// were killed before their rename (their process is gone) are removed.
void WriteFileAtomically(const std::string& path, std::string_view content);

}  // namespace platform
