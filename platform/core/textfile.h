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

// Makes the file that `path` names hold exactly `content`, or raises
// EInOutError and leaves it as it was. Symbolic links are followed, and the
// file at their end is replaced: written to a new file beside it (private to
// its owner until it has the old file's owner, group and permission bits),
// flushed to disk and renamed over it. An existing file that the process may
// not open for writing is refused ("Access denied").
//
// A regular file is written in place when replacing it would lose what it is:
// when it has other hard links, when the new file cannot be given its owner,
// group or mode, or when its directory refuses a new file. The new text then
// goes over the old from the start, is flushed, and the file is cut to its
// length; when a step fails, the old bytes are put back. A full or failing
// disk fails the write and never sends it in place. The file opened is the one
// the links led to: one swapped for another, or for a link, in the meantime is
// refused ("Access denied"). A FIFO or a device is written as it is.
//
// Each writer holds a lock on its new file while it lives; before writing, the
// new files of earlier writers of the same file that no one holds (writers
// killed before their rename) are removed.
void WriteFileAtomically(const std::string& path, std::string_view content);

}  // namespace platform
