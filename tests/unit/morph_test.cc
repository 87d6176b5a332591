/*
 * Checks reading lines in the MorphGNT layout. Each line has six digits, of which the third and
 * fourth give the chapter and the fifth and sixth the verse, then parsing columns, then text
 * fields from index 19. FindMorphLine scans a line source for the first line of a verse whose text
 * fields hold a word. ListConcordance passes each line holding a lemma from index 7 on to a
 * callback, formatted as ConcordanceLine does. The remaining helpers strip punctuation, take a
 * lemma and build captions from a single line.
 */
#include "reader/core/morph.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/line_source.h"
#include "platform/core/textfile.h"
#include "tests/unit/buffer_end_file.h"
#include "tests/unit/failing_lines.h"
#include "tests/support/scoped_temp_dir.h"

namespace reader {
namespace {

// Our own lines in the MorphGNT layout.
constexpr const char* kLines[] = {
    "010101 N- ----NSF- Βίβλος Βίβλος βίβλος βίβλος",
    "010101 N- ----GSM- υἱοῦ υἱοῦ υἱοῦ υἱός",
    "010101 N- ----GSM- Δαυὶδ Δαυὶδ Δαυίδ Δαυίδ",
    "010101 N- ----DSM- υἱοῦ, υἱοῦ υἱοῦ υἱός",
    "010102 V- 3IAI-S-- ἦν ἦν ἦν εἰμί",
    "010102 C- -------- εἰ εἰ εἰ εἰ",
    "011203 V- 3AAI-S-- ἐνέδυσεν ἐνέδυσεν ἐνέδυσε(ν) ἐνδύω",
    "011203 P- -------- ἐν ἐν ἐν ἐν",
};

// Joins kLines[first] through kLines[last], each followed by a newline.
std::string File(int first, int last) {
  std::string text;
  for (int i = first; i <= last; ++i) text += std::string(kLines[i]) + "\n";
  return text;
}

// The lines of a MorphGNT file, from memory.
class MorphFileTest : public testing::Test {
 protected:
  // Replaces any earlier source, and keeps the content in the fixture for as long as the returned
  // source is in use.
  platform::LineSource& Open(std::string content) {
    content_ = std::move(content);
    file_.emplace(content_);
    return *file_;
  }

  std::string content_;
  std::optional<platform::MemoryLines> file_;
};

// The word is matched as a substring of the text fields, byte for byte. So "εἰ" matches inside
// εἰμί on the 1:2 line before its own line, and an empty word matches nothing.
TEST_F(MorphFileTest, FindsTheFirstLineOfTheVerseHoldingTheWord) {
  struct Case {
    std::string name;
    int chapter, verse;
    std::string word;
    std::optional<std::string> want;
  };
  const std::vector<Case> kCases = {
      {"first word", 1, 1, "Βίβλος", kLines[0]},
      {"first occurrence wins", 1, 1, "υἱοῦ", kLines[1]},
      {"punctuation in the printed form", 1, 1, "υἱοῦ,", kLines[3]},
      {"lemma field searched too", 1, 1, "Δαυίδ", kLines[2]},
      {"inside an earlier lemma", 1, 2, "εἰ", kLines[4]},
      {"inside an earlier word", 12, 3, "ἐν", kLines[6]},
      {"another verse", 1, 2, "Βίβλος", std::nullopt},
      {"another chapter", 2, 1, "Βίβλος", std::nullopt},
      {"parsing columns not searched", 1, 1, "NSF", std::nullopt},
      {"empty word", 1, 1, "", std::nullopt},
      {"case counts", 1, 1, "ΒΊΒΛΟΣ", std::nullopt},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each case opens a fresh source, since a search consumes the lines it reads.
    platform::LineSource& file = Open(File(0, 7));
    EXPECT_EQ(FindMorphLine(file, c.chapter, c.verse, c.word), c.want);
  }
}

// Text fields start at index 19, so the second line's "N" matches. "- N" and "-" would need the
// parsing columns before it.
TEST_F(MorphFileTest, TextFieldsBeginAtColumnTwenty) {
  // The first line is 19 bytes long: it has no text fields.
  const std::string content = "010101 N- ----NSF- \n010101 N- ----NSF- N\n";
  EXPECT_EQ(FindMorphLine(Open(content), 1, 1, "N"), "010101 N- ----NSF- N");
  EXPECT_EQ(FindMorphLine(Open(content), 1, 1, "- N"), std::nullopt);
  EXPECT_EQ(FindMorphLine(Open(content), 1, 1, "-"), std::nullopt);
}

// Chapter and verse are parsed from every line read until a match, even a line of another chapter.
// A bad field raises EConvertError naming it, while lines after the match are not read. An empty
// last line or an empty file yields an empty field, which raises when no match came first. The
// first two digits are not checked, so 400101 is 1:1.
TEST_F(MorphFileTest, EveryLineReadMustHoldChapterAndVerse) {
  struct Case {
    std::string name, content;
    int chapter, verse;
    std::string word;
    std::optional<std::string> want;
    std::string error;
  };
  // "book Matthew" puts "ok" where the chapter digits go, and 0102xx is chapter 2 with the verse
  // "xx".
  const std::vector<Case> kCases = {
      {"header before the match", "book Matthew\n" + File(0, 0), 1, 1, "Βίβλος", {}, "\"ok\" is an invalid integer"},
      {"bad verse of another chapter",
       File(0, 0) + "0102xx N- ----NSF- x x x x\n",
       1,
       2,
       "x",
       {},
       "\"xx\" is an invalid integer"},
      {"bad line after the match", File(0, 0) + "01xx01\n", 1, 1, "Βίβλος", kLines[0], ""},
      {"empty last line, no match", File(0, 7) + "\n", 1, 1, "λόγος", {}, "\"\" is an invalid integer"},
      {"empty last line after a match", File(0, 7) + "\n", 12, 3, "ἐν", kLines[6], ""},
      {"empty file", "", 1, 1, "Βίβλος", {}, "\"\" is an invalid integer"},
      {"blank in the digits", "01 101 N- ----NSF- x\n", 1, 1, "x", {}, "\" 1\" is an invalid integer"},
      {"colon in the chapter digits", "011:01 N- ----NSF- x\n", 1, 1, "x", {}, "\"1:\" is an invalid integer"},
      {"colon in the verse digits", "0101:1 N- ----NSF- x\n", 1, 1, "x", {}, "\":1\" is an invalid integer"},
      {"0101 is 1:1", "400101 N- ----NSF- x\n", 1, 1, "x", "400101 N- ----NSF- x", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::optional<std::string> got;
    std::string error;
    try {
      got = FindMorphLine(Open(c.content), c.chapter, c.verse, c.word);
    } catch (const platform::EConvertError& e) {
      error = e.what();
    }
    EXPECT_EQ(got, c.want);
    EXPECT_EQ(error, c.error);
  }
}

// The full stop, comma, semicolon and U+0387 are removed wherever they stand in the word. U+00B7,
// U+037E and other marks stay.
TEST(StripWordPunctuationTest, RemovesStopsCommasSemicolonsAndAnoTeleia) {
  struct Case {
    std::string_view word, want;
  };
  static constexpr std::array<Case, 9> kCases{{
      {.word = "λόγος.", .want = "λόγος"},
      {.word = "ἀρχῇ\xCE\x87", .want = "ἀρχῇ"},  // U+0387
      {.word = "αὐτοῦ,", .want = "αὐτοῦ"},
      {.word = "ἐστιν;", .want = "ἐστιν"},
      {.word = "λό.γ,ος", .want = "λόγος"},
      {.word = ".,;\xCE\x87", .want = ""},
      {.word = "λόγος\xC2\xB7", .want = "λόγος\xC2\xB7"},  // U+00B7 stays
      {.word = "τί\xCD\xBE", .want = "τί\xCD\xBE"},        // U+037E stays
      {.word = "Λόγος’", .want = "Λόγος’"},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(StripWordPunctuation(c.word), c.want);
  }
}

// A line without a blank is returned whole, and a line ending in a blank gives a single blank
// rather than an empty lemma.
TEST(LemmaOfTest, TakesTheTextAfterTheLastBlank) {
  EXPECT_EQ(LemmaOf(kLines[0]), "βίβλος");
  EXPECT_EQ(LemmaOf(kLines[6]), "ἐνδύω");
  EXPECT_EQ(LemmaOf("010101 N- ----NSF- Βίβλος "), " ");
  EXPECT_EQ(LemmaOf("010101 N- x  "), " ");
  EXPECT_EQ(LemmaOf("0101010N-"), "0101010N-");
}

// The line's tail from index 7 follows the abbreviation and the reference, each joined by a blank.
// A line too short to reach that index, like "0101", adds nothing after the last blank.
TEST(ParsingCaptionTest, JoinsAbbreviationReferenceAndLineFromColumnEight) {
  EXPECT_EQ(ParsingCaption("Mat", "1:1", kLines[0]), "Mat 1:1 N- ----NSF- Βίβλος Βίβλος βίβλος βίβλος");
  EXPECT_EQ(ParsingCaption("Mat", "01:01", "0101"), "Mat 01:01 ");
}

// The reference is the third and fourth digits and the fifth and sixth, joined by a colon with
// zeros kept, then the tail from index 7: 011203 gives 12:03.
TEST(ConcordanceLineTest, KeepsTheChapterDigitsAndDropsTheBook) {
  EXPECT_EQ(ConcordanceLine(kLines[0], "Mat"), "Mat 01:01 N- ----NSF- Βίβλος Βίβλος βίβλος βίβλος");
  EXPECT_EQ(ConcordanceLine(kLines[6], "Mat"), "Mat 12:03 V- 3AAI-S-- ἐνέδυσεν ἐνέδυσεν ἐνέδυσε(ν) ἐνδύω");
}

// The lemma must begin at index 7 or later, which puts the verse digits and the blank before the
// tag out of reach: " N" starts at index 6. A line of seven bytes has nothing to search, and an
// empty lemma matches nothing.
TEST(ConcordanceMatchesTest, SearchesFromColumnEight) {
  struct Case {
    std::string_view line, lemma;
    bool want;
  };
  static constexpr std::array<Case, 7> kCases{{
      {.line = "010101 N- ----NSF- Βίβλος", .lemma = "N-", .want = true},
      {.line = "010101 N- ----NSF- Βίβλος", .lemma = "βλος", .want = true},
      {.line = "010101 N- ----NSF- Βίβλος", .lemma = "0101", .want = false},
      {.line = "010101 N- ----NSF- Βίβλος", .lemma = " N", .want = false},
      {.line = "010101 N", .lemma = "N", .want = true},
      {.line = "0101010", .lemma = "0", .want = false},
      {.line = "010101 N- ----NSF- Βίβλος", .lemma = "", .want = false},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.lemma << " in " << c.line);
    EXPECT_EQ(ConcordanceMatches(c.line, c.lemma), c.want);
  }
}

// Substring matching lets "γίνομαι" match παραγίνομαι too. Output follows file order, and the
// whole source is read to its end.
TEST_F(MorphFileTest, ListConcordanceGivesOneLinePerMatchingLine) {
  const std::string content =
      "040101 N- ----NSM- λόγος λόγος λόγος λόγος\n"
      "040102 V- 3AMI-S-- ἐγένετο ἐγένετο ἐγένετο γίνομαι\n"
      "040103 V- 3AMI-S-- παρεγένετο παρεγένετο παρεγένετο παραγίνομαι\n"
      "040103 N- ----ASM- λόγον λόγον λόγον λόγος\n";
  struct Case {
    std::string lemma;
    std::vector<std::string> want;
  };
  const std::vector<Case> kCases = {
      {"λόγος", {"Jhn 01:01 N- ----NSM- λόγος λόγος λόγος λόγος", "Jhn 01:03 N- ----ASM- λόγον λόγον λόγον λόγος"}},
      {"γίνομαι",
       {"Jhn 01:02 V- 3AMI-S-- ἐγένετο ἐγένετο ἐγένετο γίνομαι",
        "Jhn 01:03 V- 3AMI-S-- παρεγένετο παρεγένετο παρεγένετο παραγίνομαι"}},
      {"0401", {}},
      {"", {}},
      {"θεός", {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.lemma);
    platform::LineSource& file = Open(content);
    std::vector<std::string> got;
    ListConcordance(file, c.lemma, "Jhn", [&](const std::string& line) { got.push_back(line); });
    EXPECT_EQ(got, c.want);
    EXPECT_TRUE(file.Eof());
  }

  // An empty source lists nothing and raises nothing.
  std::vector<std::string> got;
  ListConcordance(Open(""), "λόγος", "Jhn", [&](const std::string& line) { got.push_back(line); });
  EXPECT_TRUE(got.empty());
}

// The search reads both lines, finds no 1:2 line, and the next read raises, so LinesRead stays at
// 2.
TEST(MorphReadErrorTest, AReadErrorEndsTheSearchAndTheListing) {
  quadrivo_test::FailingLines search({kLines[0], kLines[1]});
  EXPECT_THROW(FindMorphLine(search, 1, 2, "ἦν"), platform::EInOutError);
  EXPECT_EQ(search.LinesRead(), 2u);

  quadrivo_test::FailingLines listing({kLines[0], kLines[1], kLines[3]});
  std::vector<std::string> got;
  EXPECT_THROW(ListConcordance(listing, "υἱός", "Mat", [&](const std::string& line) { got.push_back(line); }),
               platform::EInOutError);
  // What was listed before the error stays listed.
  EXPECT_EQ(got, (std::vector<std::string>{"Mat 01:01 N- ----GSM- υἱοῦ υἱοῦ υἱοῦ υἱός",
                                           "Mat 01:01 N- ----DSM- υἱοῦ, υἱοῦ υἱοῦ υἱός"}));
}

// The search and the listing each open their own reader from the start of the file, and each must
// see the line that ends where the reader's buffer does.
TEST(MorphBufferEndTest, ALineEndingAtTheReadersBufferEndIsFoundAndListed) {
  const std::string match = "010102 N- ----NSM- λόγος λόγος λόγος λόγος";
  const quadrivo_test::ScopedTempDir dir;
  const std::string path =
      dir.Write("morphgnt.txt", quadrivo_test::LineAtBufferEnd("010101 N- ----NSF- ἄλλος ἄλλος ἄλλος ἄλλος", match));

  platform::TextReader search(path);
  EXPECT_EQ(FindMorphLine(search, 1, 2, "λόγος"), match);

  platform::TextReader listing(path);
  std::vector<std::string> got;
  ListConcordance(listing, "λόγος", "Mat", [&](const std::string& line) { got.push_back(line); });
  EXPECT_EQ(got, std::vector<std::string>{"Mat 01:02 N- ----NSM- λόγος λόγος λόγος λόγος"});
}

}  // namespace
}  // namespace reader
