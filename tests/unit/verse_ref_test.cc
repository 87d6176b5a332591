/*
 * Tests FindVerseReference, which picks the chapter:verse token before a selection start counted
 * in code points, and ParseVerseReference, which splits such a token into two integers or throws
 * EConvertError.
 */
#include "reader/core/verse_ref.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace reader {
namespace {

TEST(FindVerseReferenceTest, TakesTheTokenAroundTheNearestColonBeforeTheWord) {
  struct Case {
    std::string name, text, word;  // the selection is the last occurrence of word
    std::optional<std::string> want;
  };
  // Per these cases, the token starts after the last line feed or blank before the nearest colon
  // and ends at the next blank or tab. A line feed does not end it, and a tab does not start it.
  // Having no colon or no ending gives nullopt.
  const std::vector<Case> kCases = {
      {"after a line feed", "\n1:1 Ἐν ἀρχῇ ἦν ὁ λόγος", "λόγος", "1:1"},
      {"after a blank", "Ἐν ἀρχῇ 1:2 καὶ ὁ λόγος", "λόγος", "1:2"},
      {"two digits", "\n12:34 καὶ", "καὶ", "12:34"},
      {"leading zeros kept", "\n01:01 Βίβλος", "Βίβλος", "01:01"},
      {"nearest colon", "\n1:1 ὁ λόγος\n1:2 οὗτος ἦν", "ἦν", "1:2"},
      {"line of its own", "\n1:3 \nπάντα δι’ αὐτοῦ", "αὐτοῦ", "1:3"},
      {"crlf line ends", "λόγος.\r\n2:5 καὶ τὸ φῶς", "φῶς", "2:5"},
      {"tab after", "\n1:1\tΒίβλος γενέσεως", "γενέσεως", "1:1"},
      {"runs into the next line", "\n1:1 Ἐν ἀρχῇ\n1:2\nκαὶ ὁ λόγος", "λόγος", "1:2\nκαὶ"},
      {"tab before the colon", "\n\t1:3 ἐν", "ἐν", ""},
      {"no reference before the word", "Ἐν ἀρχῇ ἦν", "ἦν", std::nullopt},
      {"reference at the start", "1:1 Ἐν ἀρχῇ", "ἀρχῇ", "1:1"},
      {"reference at the start before a tab", "1:1\tἘν ἀρχῇ", "ἀρχῇ", "1:1"},
      {"colon at the start", ":1 Ἐν", "Ἐν", ":1"},
      {"tab at the start", "\t1:3 ἐν", "ἐν", ""},
      {"nothing after the reference", "\n4:4", "", std::nullopt},
      {"no end before the end of text", "\n4:4\nἀμήν", "ἀμήν", std::nullopt},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Positions count code points: the pane's selection start.
    const std::size_t byte = c.word.empty() ? c.text.size() : c.text.rfind(c.word);
    ASSERT_NE(byte, std::string::npos);
    // Converts the byte offset to code points, since each Greek letter takes several bytes in
    // UTF-8.
    const int sel_start = platform::UTF8Length(std::string_view(c.text).substr(0, byte));
    EXPECT_EQ(FindVerseReference(c.text, sel_start), c.want);
  }
}

TEST(FindVerseReferenceTest, SelectionStartCountsCharactersNotBytes) {
  // Character 31 is θεὸς; read as a byte offset it would fall in verse 1.
  const std::string text = "\n1:1 λόγος λόγος λόγος\n1:2 καὶ θεὸς ἦν ὁ λόγος";
  EXPECT_EQ(FindVerseReference(text, 31), "1:2");
  // With no text before start 0 there is no colon to find, and a negative start gives the same.
  EXPECT_EQ(FindVerseReference(text, 0), std::nullopt);
  EXPECT_EQ(FindVerseReference(text, -4), std::nullopt);
  // A start past the end acts as the end of the text.
  EXPECT_EQ(FindVerseReference(text, 1000), "1:2");
}

TEST(ParseVerseReferenceTest, ConvertsChapterAndVerse) {
  EXPECT_EQ(ParseVerseReference("1:1"), std::make_pair(1, 1));
  EXPECT_EQ(ParseVerseReference("01:01"), std::make_pair(1, 1));
  EXPECT_EQ(ParseVerseReference("12:34"), std::make_pair(12, 34));

  struct Case {
    std::string ref, message;
  };
  // The quoted text is the part that fails: before the first colon as chapter, else everything
  // after it as verse. A missing colon quotes an empty string.
  const std::vector<Case> kCases = {
      {"1:2\nκαὶ", "\"2\nκαὶ\" is an invalid integer"},
      {"", "\"\" is an invalid integer"},
      {"1", "\"\" is an invalid integer"},
      {":5", "\"\" is an invalid integer"},
      {"1:", "\"\" is an invalid integer"},
      {"1:2:3", "\"2:3\" is an invalid integer"},
      {"x:1", "\"x\" is an invalid integer"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.ref);
    try {
      ParseVerseReference(c.ref);
      ADD_FAILURE() << "no error";
    } catch (const platform::EConvertError& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace reader
