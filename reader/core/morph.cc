#include "reader/core/morph.h"

#include <climits>

#include "platform/core/line_source.h"
#include "platform/core/text.h"

namespace reader {

using platform::Copy;
using platform::Pos;
using platform::ReplaceAll;
using platform::StrToInt;

std::string StripWordPunctuation(std::string_view word) {
  std::string w = ReplaceAll(word, ".", "");
  w = ReplaceAll(w, "\xCE\x87", "");  // U+0387 GREEK ANO TELEIA
  w = ReplaceAll(w, ",", "");
  return ReplaceAll(w, ";", "");
}

namespace {

// Bytes `from` (from 0) on, at most n of them; empty past the end.
std::string_view Column(std::string_view line, std::size_t from, std::size_t n) {
  return from < line.size() ? line.substr(from, n) : std::string_view();
}

// The integer of a chapter or verse column. Two digits, as in every MorphGNT
// line, are read directly; anything else goes through the strict conversion
// and its error.
int ColumnNumber(std::string_view digits) {
  if (digits.size() == 2 && digits[0] >= '0' && digits[0] <= '9' && digits[1] >= '0' && digits[1] <= '9')
    return (digits[0] - '0') * 10 + (digits[1] - '0');
  return StrToInt(digits);
}

}  // namespace

std::optional<std::string> FindMorphLine(platform::LineSource& file, int chapter, int verse, std::string_view word) {
  for (;;) {
    const std::string_view line = file.ReadLine();
    // Every line is converted, even one of another verse: a malformed line
    // ends the search with its error.
    const int lc = ColumnNumber(Column(line, 2, 2));
    const int lv = ColumnNumber(Column(line, 4, 2));
    if (lc == chapter && lv == verse && Pos(word, Column(line, 19, std::string_view::npos)) > 0)
      return std::string(line);
    if (file.Eof()) return std::nullopt;
  }
}

std::string LemmaOf(std::string_view line) {
  if (!line.empty() && line.back() == ' ') return " ";
  const std::size_t blank = line.rfind(' ');
  return std::string(blank == std::string_view::npos ? line : line.substr(blank + 1));
}

std::string ParsingCaption(std::string_view abbrev, std::string_view ref, std::string_view line) {
  std::string caption(abbrev);
  caption += ' ';
  caption.append(ref);
  caption += ' ';
  caption += Copy(line, 8, INT_MAX);
  return caption;
}

bool ConcordanceMatches(std::string_view line, std::string_view lemma) { return Pos(lemma, line, 8) > 0; }

std::string ConcordanceLine(std::string_view line, std::string_view abbrev) {
  std::string out(abbrev);
  out += ' ';
  out += Copy(line, 3, 2);
  out += ':';
  out += Copy(line, 5, INT_MAX);
  return out;
}

void ListConcordance(platform::LineSource& file, std::string_view lemma, std::string_view abbrev,
                     const std::function<void(const std::string&)>& append) {
  do {
    const std::string_view line = file.ReadLine();
    if (ConcordanceMatches(line, lemma)) append(ConcordanceLine(line, abbrev));
  } while (!file.Eof());
}

}  // namespace reader
