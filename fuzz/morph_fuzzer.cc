// MorphGNT matching and concordance lines over any file. Input: chapter and
// verse (one signed byte each), the lengths of the double-clicked word and of
// the lemma (one byte each), the word, the lemma, then the file's bytes.
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/core/errors.h"
#include "platform/core/line_source.h"
#include "reader/core/morph.h"

namespace {

constexpr std::string_view kAbbrev = "Mat";

// The first line of chapter:verse whose bytes from column 20 hold the word;
// nullopt for no match; "error" when a line before the match has columns
// 3-4 or 5-6 that are not integers.
struct Search {
  bool error = false;
  std::optional<std::string> line;
};

Search ExpectedSearch(const std::vector<std::string>& lines, int chapter, int verse, std::string_view word) {
  for (const std::string& l : lines) {
    const auto lc = fuzz::ParseInt32(fuzz::Sub(l, 2, 2));
    const auto lv = fuzz::ParseInt32(fuzz::Sub(l, 4, 2));
    if (!lc || !lv) return {.error = true, .line = std::nullopt};
    if (*lc == chapter && *lv == verse && !word.empty() && fuzz::Sub(l, 19).find(word) != std::string::npos) {
      return {.line = l};
    }
  }
  return {};
}

std::vector<std::string> ExpectedConcordance(const std::vector<std::string>& lines, std::string_view lemma) {
  std::vector<std::string> out;
  for (const std::string& l : lines) {
    if (lemma.empty() || l.size() < 8 || l.find(lemma, 7) == std::string::npos) continue;
    out.push_back(std::string(kAbbrev) + " " + fuzz::Sub(l, 2, 2) + ":" + fuzz::Sub(l, 4));
  }
  return out;
}

void CheckConcordance(std::string_view file_bytes, const std::vector<std::string>& lines, std::string_view lemma) {
  std::vector<std::string> got;
  platform::MemoryLines file(file_bytes);
  reader::ListConcordance(file, lemma, kAbbrev, [&got](const std::string& l) { got.push_back(l); });
  FUZZ_CHECK(got == ExpectedConcordance(lines, lemma));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Cursor in(fuzz::AsText(data, size));
  const int chapter = static_cast<int8_t>(in.Byte());
  const int verse = static_cast<int8_t>(in.Byte());
  const size_t word_length = in.Byte();
  const size_t lemma_length = in.Byte();
  const std::string_view raw_word = in.Take(word_length);
  const std::string lemma(in.Take(lemma_length));
  const std::string_view file_bytes = in.Rest();
  const std::vector<std::string> lines = fuzz::LinesReadToEnd(file_bytes);

  const std::string word = reader::StripWordPunctuation(raw_word);
  FUZZ_CHECK(word.find_first_of(".,;") == std::string::npos);
  if (fuzz::IsCleanUTF8(raw_word)) {
    FUZZ_CHECK(fuzz::IsCleanUTF8(word));
    FUZZ_CHECK(word.find("\xCE\x87") == std::string::npos);  // U+0387
  }

  Search got;
  try {
    platform::MemoryLines file(file_bytes);
    got.line = reader::FindMorphLine(file, chapter, verse, word);
  } catch (const platform::EConvertError&) {
    got.error = true;
  }
  const Search want = ExpectedSearch(lines, chapter, verse, word);
  FUZZ_CHECK(got.error == want.error);
  FUZZ_CHECK(got.line == want.line);

  CheckConcordance(file_bytes, lines, lemma);
  if (got.line) {
    const std::string& l = *got.line;
    const std::string current = reader::LemmaOf(l);
    FUZZ_CHECK(!current.empty());
    if (l.back() == ' ') {
      FUZZ_CHECK(current == " ");
    } else {
      // The text after the last blank; the whole line when it holds none.
      FUZZ_CHECK(current == l.substr(l.rfind(' ') + 1));
    }
    FUZZ_CHECK(reader::ParsingCaption(kAbbrev, "1:1", l) == "Mat 1:1 " + fuzz::Sub(l, 7));
    CheckConcordance(file_bytes, lines, current);
  }
  return 0;
}
