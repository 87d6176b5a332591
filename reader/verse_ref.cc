#include "reader/verse_ref.h"

#include <climits>

#include "platform/text.h"

namespace reader {

// The stop characters are ASCII and never occur inside a multi-byte UTF-8
// sequence, so the walks can step over bytes instead of characters.
std::optional<std::string> FindVerseReference(std::string_view text, int sel_start) {
  const std::size_t s = platform::UTF8ByteIndex(text, sel_start);
  std::size_t c = s;
  do {
    if (c == 0) return std::nullopt;
    --c;
  } while (text[c] != ':');
  std::size_t b = c;
  do {
    if (b == 0) return std::nullopt;
    --b;
  } while (text[b] != '\n' && text[b] != ' ');
  std::size_t e = b;
  do {
    if (++e >= text.size()) return std::nullopt;
  } while (text[e] != ' ' && text[e] != '\t');
  return platform::Trim(text.substr(b, e - b));
}

std::pair<int, int> ParseVerseReference(std::string_view ref) {
  const int p = platform::Pos(":", ref);
  const int chapter = platform::StrToInt(platform::Copy(ref, 1, p - 1));
  const int verse = platform::StrToInt(platform::Copy(ref, p + 1, INT_MAX));
  return {chapter, verse};
}

}  // namespace reader
