/*
 * Reads fixed-column morphology and concordance lines from text readers and turns matching lines
 * into lemmas, captions and listing lines. FindMorphLine and ListConcordance both read through the
 * file, and the other functions work on single lines.
 */
#include "reader/morph.h"

#include <climits>

#include "platform/text.h"
#include "platform/textfile.h"

namespace reader {

using platform::Copy;
using platform::Pos;
using platform::ReplaceAll;
using platform::StrToInt;

// Removes full stops, commas, semicolons and the ano teleia anywhere in the word, not only at its
// ends.
std::string StripWordPunctuation(std::string_view word) {
  std::string w = ReplaceAll(word, ".", "");
  w = ReplaceAll(w, "\xCE\x87", "");  // U+0387 GREEK ANO TELEIA
  w = ReplaceAll(w, ",", "");
  return ReplaceAll(w, ";", "");
}

std::optional<std::string> FindMorphLine(platform::TextReader& file, int chapter, int verse,
                                         std::string_view word) {
  std::string line;
  for (;;) {
    file.ReadLine(line);
    // Every line is converted, even one of another verse: a malformed line
    // ends the search with its error.
    const std::string_view l(line);
    // Yields an empty view when a line is too short to reach `from`, so a short line never reaches
    // substr out of range.
    auto column = [&](std::size_t from, std::size_t n) {
      return from < l.size() ? l.substr(from, n) : std::string_view();
    };
    // The chapter is at offsets 2–3, the verse at 4–5, and the word is searched from offset 19 on.
    // It matches as a substring, so "logo" also finds a line holding "logos".
    const int lc = StrToInt(column(2, 2));
    const int lv = StrToInt(column(4, 2));
    if (lc == chapter && lv == verse && Pos(word, column(19, std::string_view::npos)) > 0) return line;
    // Eof is checked after the line is tested, so the last line is still compared.
    if (file.Eof()) return std::nullopt;
  }
}

std::string LemmaOf(std::string_view line) {
  // A line ending in a blank yields a single blank rather than an empty lemma.
  if (!line.empty() && line.back() == ' ') return " ";
  const std::size_t blank = line.rfind(' ');
  // The lemma is the text after the last blank; a line with no blank is returned whole.
  return std::string(blank == std::string_view::npos ? line : line.substr(blank + 1));
}

std::string ParsingCaption(std::string_view abbrev, std::string_view ref, std::string_view line) {
  std::string caption(abbrev);
  caption += ' ';
  caption.append(ref);
  caption += ' ';
  // Appends the rest of the line from position 8 on, with INT_MAX as the count.
  caption += Copy(line, 8, INT_MAX);
  return caption;
}

bool ConcordanceMatches(std::string_view line, std::string_view lemma) {
  // The search starts at position 8, skipping the reference columns, and matches substrings as
  // FindMorphLine does.
  return Pos(lemma, line, 8) > 0;
}

std::string ConcordanceLine(std::string_view line, std::string_view abbrev) {
  std::string out(abbrev);
  out += ' ';
  out += Copy(line, 3, 2);
  out += ':';
  out += Copy(line, 5, INT_MAX);
  return out;
}

void ListConcordance(platform::TextReader& file, std::string_view lemma, std::string_view abbrev,
                     const std::function<void(const std::string&)>& append) {
  std::string line;
  do {
    file.ReadLine(line);
    // At least one line is read, and matches are appended in file order.
    if (ConcordanceMatches(line, lemma)) append(ConcordanceLine(line, abbrev));
  } while (!file.Eof());
}

}  // namespace reader
