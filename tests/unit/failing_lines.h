// A line source whose read fails after the lines it was given, as a disk
// that gives out part way through a file. Its lines are spoiled by the next
// ReadLine or Eof, as a file's are (it reads them through MemoryLines).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/line_source.h"

namespace quadrivo_test {

class FailingLines final : public platform::LineSource {
 public:
  explicit FailingLines(const std::vector<std::string>& lines)
      : text_(Joined(lines)), lines_(text_), count_(lines.size()) {}

  std::string_view ReadLine() override {
    if (read_ == count_) {
      lines_.ReadLine();  // a failed read leaves nothing of the line before either
      throw platform::EInOutError("Disk read error");
    }
    ++read_;
    return lines_.ReadLine();
  }
  bool Eof() override {
    lines_.Eof();
    return false;  // more is always said to follow
  }

  std::size_t LinesRead() const { return read_; }

 private:
  static std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
  }

  const std::string text_;
  platform::MemoryLines lines_;
  const std::size_t count_;
  std::size_t read_ = 0;
};

}  // namespace quadrivo_test
