// Text read line by line, from a file (TextReader) or from memory
// (MemoryLines). A line ends at LF, CR LF or a lone CR; the line end is not
// part of the line. A read at the end gives an empty line.
#pragma once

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
class MemoryLines final : public LineSource {
 public:
  explicit MemoryLines(std::string_view text) : rest_(text) {}

  std::string_view ReadLine() override;
  bool Eof() override { return rest_.empty(); }

 private:
  std::string_view rest_;
};

}  // namespace platform
