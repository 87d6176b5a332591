/*
 * Checks the string helpers against tables of inputs and wanted results. Pos, Copy and UTF8Pos
 * take 1-based positions and return 0 for no match, as the cases show; Pos counts bytes, while
 * UTF8Pos, UTF8Length and UTF8ByteIndex count code points. StrToInt takes only a whole decimal
 * int32 with an optional minus, and otherwise throws EConvertError quoting the text unchanged.
 * SanitizeUTF8 puts U+FFFD in place of invalid byte runs, and LineCount counts LF, CR LF and a
 * lone CR each as one line end.
 */
#include "platform/core/text.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <optional>
#include <string_view>

#include "platform/core/errors.h"

namespace platform {
namespace {

using namespace std::literals;

// Leading and trailing control bytes, spaces, tabs and line ends go, but any in the middle stay,
// as the inner newline case shows.
TEST(TrimTest, RemovesControlBytesAndBlanksAtBothEndsOnly) {
  struct Case {
    std::string_view in, want;
  };
  // The sv suffix keeps the leading NUL in the view; a plain literal would end at it and give an
  // empty input.
  static constexpr std::array<Case, 6> kCases{{
      {.in = "", .want = ""},
      {.in = " \t\r\n", .want = ""},
      {.in = "\0\x01 1:1\x1f "sv, .want = "1:1"},
      {.in = "  a b  ", .want = "a b"},
      {.in = "\n1:2\nκαὶ", .want = "1:2\nκαὶ"},
      // Bytes above 127 are not blanks, whatever a signed char says.
      {.in = "λόγος·", .want = "λόγος·"},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Trim(c.in), c.want);
  }
}

// Returns the 1-based byte position of the first match at or after start. "ab" in "xabab" from 3
// gives 4, and from 5 gives 0 because no whole match fits. An empty needle gives 0. "ος" lands at
// byte 7 because each Greek letter before it takes two bytes.
TEST(PosTest, FindsFirstByteOccurrenceFromStart) {
  struct Case {
    std::string_view needle, hay;
    int start, want;
  };
  static constexpr std::array<Case, 10> kCases{{
      {.needle = ":", .hay = "12:34", .start = 1, .want = 3},
      {.needle = "ab", .hay = "xabab", .start = 1, .want = 2},
      {.needle = "ab", .hay = "xabab", .start = 3, .want = 4},
      {.needle = "ab", .hay = "xabab", .start = 4, .want = 4},
      {.needle = "ab", .hay = "xabab", .start = 5, .want = 0},
      {.needle = "b", .hay = "xabab", .start = 5, .want = 5},
      {.needle = "b", .hay = "xabab", .start = 6, .want = 0},
      {.needle = "", .hay = "abc", .start = 1, .want = 0},
      {.needle = "a", .hay = "", .start = 1, .want = 0},
      {.needle = "ος", .hay = "λόγος", .start = 1, .want = 7},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.needle << " in " << c.hay << " from " << c.start);
    EXPECT_EQ(Pos(c.needle, c.hay, c.start), c.want);
  }
}

// An index below 1 counts as 1, and the count is cut at the end of the string. A count of zero or
// less gives "", and an index past the end gives "". A count of INT_MAX from index 8 still gives
// just the two bytes left.
TEST(CopyTest, ClampsIndexAndCountLikePascal) {
  struct Case {
    std::string_view s;
    int index, count;
    std::string_view want;
  };
  static constexpr std::array<Case, 9> kCases{{
      {.s = "010101 N-", .index = 3, .count = 2, .want = "01"},
      {.s = "010101 N-", .index = 8, .count = INT_MAX, .want = "N-"},
      {.s = "abc", .index = 0, .count = 2, .want = "ab"},
      {.s = "abc", .index = -5, .count = 1, .want = "a"},
      {.s = "abc", .index = 3, .count = 5, .want = "c"},
      {.s = "abc", .index = 4, .count = 1, .want = ""},
      {.s = "abc", .index = 1, .count = 0, .want = ""},
      {.s = "abc", .index = 1, .count = -1, .want = ""},
      {.s = "", .index = 1, .count = 1, .want = ""},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.s << " " << c.index << " " << c.count);
    EXPECT_EQ(Copy(c.s, c.index, c.count), c.want);
  }
}

// Matches do not overlap: "aaa" with "aa" replaced by "b" gives "ba", since the scan resumes after
// each match. An empty pattern leaves the text unchanged.
TEST(ReplaceAllTest, ReplacesEveryOccurrenceLeftToRight) {
  EXPECT_EQ(ReplaceAll("a.b.c.", ".", ""), "abc");
  EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba");
  EXPECT_EQ(ReplaceAll("abc", "x", "y"), "abc");
  EXPECT_EQ(ReplaceAll("abc", "", "y"), "abc");
  EXPECT_EQ(ReplaceAll("ἀρχῇ\xCE\x87", "\xCE\x87", ""), "ἀρχῇ");
}

// Both start and the result are in code points, so in "ὁ λόγος ὁ" the second "ὁ" is found at 9
// from start 2 or 9, and not at all from 10.
TEST(UTF8PosTest, CountsCodePointsNotBytes) {
  struct Case {
    std::string_view needle, hay;
    int start, want;
  };
  static constexpr std::array<Case, 9> kCases{{
      // Character 14; a byte count would give 28.
      {.needle = "λόγος", .hay = "Ἐν ἀρχῇ ἦν ὁ λόγος", .start = 1, .want = 14},
      {.needle = "élève", .hay = "Un bon élève", .start = 1, .want = 8},
      // CR LF counts two characters.
      {.needle = "b", .hay = "a\r\nb", .start = 1, .want = 4},
      {.needle = "ὁ", .hay = "ὁ λόγος ὁ", .start = 2, .want = 9},
      {.needle = "ὁ", .hay = "ὁ λόγος ὁ", .start = 9, .want = 9},
      {.needle = "ὁ", .hay = "ὁ λόγος ὁ", .start = 10, .want = 0},
      {.needle = "θεός", .hay = "Ἐν ἀρχῇ", .start = 1, .want = 0},
      {.needle = "", .hay = "abc", .start = 1, .want = 0},
      // Byte for byte: a decomposed é (e + U+0301) is another text.
      {.needle = "e\xCC\x81", .hay = "élève", .start = 1, .want = 0},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.needle << " in " << c.hay << " from " << c.start);
    EXPECT_EQ(UTF8Pos(c.needle, c.hay, c.start), c.want);
  }
}

// CR LF counts as two code points, and a four-byte sequence as one.
TEST(UTF8LengthTest, CountsCodePoints) {
  EXPECT_EQ(UTF8Length(""), 0);
  EXPECT_EQ(UTF8Length("λόγος"), 5);
  EXPECT_EQ("λόγος"sv.size(), 10u);
  EXPECT_EQ(UTF8Length("a\r\n"), 3);
  EXPECT_EQ(UTF8Length("\xF0\x9D\x84\x9E"), 1);
}

// Maps a 0-based code point offset to the byte where it starts in "a", "λ", CR, LF, "ό" (7 bytes
// in all). Offset 2 skips "a" and the two bytes of "λ" to give byte 3. Negative offsets clamp to
// 0, and offsets past the end clamp to 7.
TEST(UTF8ByteIndexTest, MapsCodePointOffsetToByteIndex) {
  constexpr std::string_view kText = "aλ\r\nό";
  EXPECT_EQ(UTF8ByteIndex(kText, -1), 0u);
  EXPECT_EQ(UTF8ByteIndex(kText, 0), 0u);
  EXPECT_EQ(UTF8ByteIndex(kText, 1), 1u);
  EXPECT_EQ(UTF8ByteIndex(kText, 2), 3u);
  EXPECT_EQ(UTF8ByteIndex(kText, 3), 4u);
  EXPECT_EQ(UTF8ByteIndex(kText, 4), 5u);
  EXPECT_EQ(UTF8ByteIndex(kText, 5), 7u);
  EXPECT_EQ(UTF8ByteIndex(kText, 99), 7u);
}

// The limits are exact: INT32_MAX and INT32_MIN parse, but one step beyond either fails. A leading
// zero and "-0" are accepted, while a plus sign, blanks, a hex or dollar prefix, and a decimal
// point are all rejected.
TEST(StrToIntTest, AcceptsOnlyAWholeDecimalInt32) {
  struct Case {
    std::string_view text;
    std::optional<std::int32_t> want;  // nullopt: conversion fails
  };
  static constexpr std::array<Case, 20> kCases{{
      {.text = "0", .want = 0},
      {.text = "-0", .want = 0},
      {.text = "01", .want = 1},
      {.text = "1158", .want = 1158},
      {.text = "-8", .want = -8},
      {.text = "2147483647", .want = INT32_MAX},
      {.text = "-2147483648", .want = INT32_MIN},
      {.text = "", .want = std::nullopt},
      {.text = " 1", .want = std::nullopt},
      {.text = "1 ", .want = std::nullopt},
      {.text = "\t1", .want = std::nullopt},
      {.text = "1x", .want = std::nullopt},
      {.text = "+1", .want = std::nullopt},
      {.text = "-", .want = std::nullopt},
      {.text = "--1", .want = std::nullopt},
      {.text = "1.0", .want = std::nullopt},
      {.text = "0x10", .want = std::nullopt},
      {.text = "$10", .want = std::nullopt},
      {.text = "2147483648", .want = std::nullopt},
      {.text = "-2147483649", .want = std::nullopt},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    if (c.want) {
      EXPECT_EQ(StrToInt(c.text), *c.want);
      continue;
    }
    // Each failure must carry exactly the quoted input, with no trimming or escaping.
    try {
      StrToInt(c.text);
      ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.what(), "\"" + std::string(c.text) + "\" is an invalid integer");
    }
  }
}

// A newline and non-ASCII bytes appear raw in the message, and the thrown EConvertError is
// catchable as Exception.
TEST(StrToIntTest, MessageQuotesTheTextAsItStands) {
  try {
    StrToInt("2\nκαὶ");
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "\"2\nκαὶ\" is an invalid integer");
  }
  EXPECT_THROW(StrToInt("abc"), Exception);
}

// IntToStr takes a 64-bit value, and INT64_MIN is written out in full with no overflow on
// negation.
TEST(IntToStrTest, WritesPlainDecimal) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(-200), "-200");
  EXPECT_EQ(IntToStr(1158), "1158");
  EXPECT_EQ(IntToStr(INT64_MIN), "-9223372036854775808");
}

// Each maximal invalid subsequence becomes one U+FFFD: a truncated sequence counts once however
// many bytes it has, and bytes that cannot begin or continue a sequence count one each. A NUL is
// replaced too. The bytes after a truncated lead, such as "a" or "x", are kept.
TEST(SanitizeUTF8Test, ReplacesEachMaximalInvalidSubsequence) {
  struct Case {
    std::string_view name, in, want;
  };
  static constexpr std::array<Case, 17> kCases{{
      {.name = "ascii with line ends", .in = "a\r\nb\rc\n", .want = "a\r\nb\rc\n"},
      {.name = "greek and french", .in = "Ἐν ἀρχῇ élève", .want = "Ἐν ἀρχῇ élève"},
      {.name = "four bytes", .in = "\xF0\x9D\x84\x9E", .want = "\xF0\x9D\x84\x9E"},
      {.name = "highest", .in = "\xF4\x8F\xBF\xBF", .want = "\xF4\x8F\xBF\xBF"},
      {.name = "nul", .in = "a\0b"sv, .want = "a\uFFFDb"},
      {.name = "stray continuation",
       .in = "a\x80"
             "b",
       .want = "a\uFFFDb"},
      {.name = "two stray", .in = "\x80\xBF", .want = "\uFFFD\uFFFD"},
      {.name = "overlong two", .in = "\xC0\xAF", .want = "\uFFFD\uFFFD"},
      {.name = "overlong three", .in = "\xE0\x80\xAF", .want = "\uFFFD\uFFFD\uFFFD"},
      {.name = "surrogate", .in = "\xED\xA0\x80", .want = "\uFFFD\uFFFD\uFFFD"},
      {.name = "above U+10FFFF", .in = "\xF4\x90\x80\x80", .want = "\uFFFD\uFFFD\uFFFD\uFFFD"},
      {.name = "F5",
       .in = "\xF5"
             "a",
       .want = "\uFFFDa"},
      {.name = "FF", .in = "\xFF", .want = "\uFFFD"},
      {.name = "truncated at end", .in = "a\xE2\x82", .want = "a\uFFFD"},
      {.name = "truncated before ascii",
       .in = "\xE2\x82"
             "a",
       .want = "\uFFFDa"},
      {.name = "truncated four", .in = "\xF0\x9F\x98x", .want = "\uFFFDx"},
      {.name = "lead after lead", .in = "\xCE\xCE\xBB", .want = "\uFFFDλ"},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SanitizeUTF8(c.in), c.want);
  }
}

// The result is one more than the number of line ends, so empty text counts 1. "\n\r" is two ends,
// and "\r\r\n\n" is three (CR, CR LF, LF), giving 4.
TEST(LineCountTest, CountsEachLineEndOnceWhateverItsForm) {
  struct Case {
    std::string_view text;
    std::size_t want;
  };
  static constexpr std::array<Case, 10> kCases{{
      {.text = "", .want = 1},
      {.text = "N- noun", .want = 1},
      {.text = "N- noun\n", .want = 2},
      {.text = "a\nb\nc", .want = 3},
      {.text = "a\r\nb\r\nc", .want = 3},
      {.text = "a\rb", .want = 2},
      {.text = "a\r", .want = 2},
      {.text = "\n\r", .want = 3},
      {.text = "\r\r\n\n", .want = 4},
      {.text = "a\0b\tc"sv, .want = 1},
  }};
  for (const Case& c : kCases) {
    // PrintToString shows control bytes escaped, so the trace stays readable; building a
    // std::string keeps the NUL in it.
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(LineCount(c.text), c.want);
  }
}

}  // namespace
}  // namespace platform
