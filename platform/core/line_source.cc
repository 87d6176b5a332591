#include "platform/core/line_source.h"

#include <algorithm>

namespace platform {

namespace {

// Where the line at the start of `text` ends, and where the next one begins.
struct LineEnd {
  std::size_t end, next;
};

LineEnd FindLineEnd(std::string_view text) {
  const std::size_t end = text.find_first_of("\r\n");
  if (end == std::string_view::npos) return {text.size(), text.size()};
  const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
  return {end, end + (crlf ? 2 : 1)};
}

// Neither a line end nor valid UTF-8, so a spoiled line reads as no line
// of ours.
constexpr char kSpoiled = '\xFF';

}  // namespace

MemoryLines::MemoryLines(std::string_view text) : rest_(text) {
  std::size_t longest = 0;
  for (std::string_view t = text; !t.empty();) {
    const LineEnd e = FindLineEnd(t);
    longest = std::max(longest, e.end);
    t.remove_prefix(e.next);
  }
  for (std::string& b : buffers_) b.reserve(longest);
}

void MemoryLines::Spoil() {
  std::string& line = buffers_[current_];
  std::fill(line.begin(), line.end(), kSpoiled);
}

std::string_view MemoryLines::ReadLine() {
  Spoil();
  current_ ^= 1;
  const LineEnd e = FindLineEnd(rest_);
  buffers_[current_].assign(rest_.substr(0, e.end));
  rest_.remove_prefix(e.next);
  return buffers_[current_];
}

bool MemoryLines::Eof() {
  Spoil();
  return rest_.empty();
}

}  // namespace platform
