#include "reader/core/verse_ref.h"

#include <climits>

#include "platform/core/text.h"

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
  // The start of the text bounds the reference as a line feed would, so the
  // first verse of a pane that opens with its reference can be parsed.
  std::size_t from = c;
  while (from > 0 && text[from - 1] != '\n' && text[from - 1] != ' ') --from;
  std::size_t e = from;
  while (e < text.size() && text[e] != ' ' && text[e] != '\t') ++e;
  if (e == text.size()) return std::nullopt;
  return platform::Trim(text.substr(from, e - from));
}

std::pair<int, int> ParseVerseReference(std::string_view ref) {
  const int p = platform::Pos(":", ref);
  const int chapter = platform::StrToInt(platform::Copy(ref, 1, p - 1));
  const int verse = platform::StrToInt(platform::Copy(ref, p + 1, INT_MAX));
  return {chapter, verse};
}

}  // namespace reader
