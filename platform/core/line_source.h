// Text read line by line, from a file (TextReader) or from memory
// (MemoryLines). A line ends at LF, CR LF or a lone CR; the line end is not
// part of the line. A read at the end gives an empty line.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class LineSource {
 public:
  virtual ~LineSource() = default;

  // The next line. The view is valid until the next ReadLine or Eof.
  virtual std::string_view ReadLine() = 0;
  // True once nothing is left to read.
  virtual bool Eof() = 0;
};

// The lines of a text held by the caller, which must outlive this object.
// It keeps the contract no looser than the file reader does: each line is
// handed out from a buffer of its own, which the next ReadLine or Eof spoils,
// so a parser that uses a line after either fails here too, not only on a
// file whose line happens to end at the reader's buffer end.
class MemoryLines final : public LineSource {
 public:
  explicit MemoryLines(std::string_view text);

  std::string_view ReadLine() override;
  bool Eof() override;

 private:
  void Spoil();

  std::string_view rest_;
  // Lines go to the two buffers in turn, each with room for the longest line
  // so that it never moves: a view of the line before shows spoiled bytes.
  std::array<std::string, 2> buffers_;
  std::size_t current_ = 0;
};

}  // namespace platform
