// A file whose chosen line ends, with its LF, at the last byte of the text
// reader's first buffer: a view of that line lies at the buffer's end, and
// the reader refills the buffer under it as soon as it is asked for the end
// of the file or for the next line. A parser that uses the line after either
// then sees other bytes, which only such a file shows on a real reader.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/textfile.h"

namespace quadrivo_test {

// Filler lines, the last one widened with 'x' so that `line` ends at the
// buffer's end, then `line`, then filler for a whole buffer more, so that the
// refill covers every byte of `line`.
inline std::string LineAtBufferEnd(std::string_view filler, std::string_view line) {
  constexpr std::size_t kBuffer = platform::kTextReaderBufferBytes;
  const std::size_t before = kBuffer - line.size() - 1;
  const std::size_t step = filler.size() + 1;
  const auto add = [](std::string& text, std::string_view l) {
    text += l;
    text += '\n';
  };
  std::string text;
  while (text.size() + 2 * step <= before) add(text, filler);
  add(text, std::string(filler) + std::string(before - text.size() - step, 'x'));
  add(text, line);
  while (text.size() < 2 * kBuffer) add(text, filler);
  return text;
}

}  // namespace quadrivo_test
