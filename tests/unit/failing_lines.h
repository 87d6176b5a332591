// A line source whose read fails after the lines it was given, as a disk
// that gives out part way through a file.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/line_source.h"

namespace quadrivo_test {

class FailingLines final : public platform::LineSource {
 public:
  explicit FailingLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}

  std::string_view ReadLine() override {
    if (next_ == lines_.size()) throw platform::EInOutError("Disk read error");
    return lines_[next_++];
  }
  bool Eof() override { return false; }  // more is always said to follow

  std::size_t LinesRead() const { return next_; }

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

}  // namespace quadrivo_test
