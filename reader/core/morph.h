// MorphGNT lines: one word a line, book/chapter/verse in columns 1-6, part of
// speech from column 8, the text fields from column 20, the lemma last.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class LineSource;
}

namespace reader {

// The double-clicked word without ".", U+0387, "," and ";", wherever they stand.
std::string StripWordPunctuation(std::string_view word);

// The first line of chapter:verse whose bytes from column 20 contain `word`,
// reading from the file's current position; nullopt after the whole file was
// read without a match. Columns 3-4 and 5-6 of every line read are converted
// (EConvertError when they are not integers).
std::optional<std::string> FindMorphLine(platform::LineSource& file, int chapter, int verse, std::string_view word);

// The text after the line's last blank; a line ending in a blank gives " ",
// a line without a blank is its own lemma.
std::string LemmaOf(std::string_view line);

// abbrev, blank, reference, blank, the line from column 8.
std::string ParsingCaption(std::string_view abbrev, std::string_view ref, std::string_view line);

// True when lemma occurs in the line at or after column 8.
bool ConcordanceMatches(std::string_view line, std::string_view lemma);

// abbrev, blank, columns 3-4, ":", columns 5 to the end.
std::string ConcordanceLine(std::string_view line, std::string_view abbrev);

// Reads the whole file (one empty line for an empty file) and calls `append`
// with the concordance line of every matching line, in file order.
void ListConcordance(platform::LineSource& file, std::string_view lemma, std::string_view abbrev,
                     const std::function<void(const std::string&)>& append);

}  // namespace reader
