/*
 * Checks turning a pane file's bytes into UTF-8 text and loading such a file from disk.
 * DecodePaneText drops one leading UTF-8 byte order mark and decodes UTF-16 in either byte order
 * when its mark leads. It keeps CR and LF as they are. It puts U+FFFD in place of NUL, invalid
 * bytes, unpaired surrogates and an odd last byte. LoadPaneFile reads the file and decodes it the
 * same way, raising EInOutError when it cannot.
 */
#include "platform/core/pane_text.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "platform/core/errors.h"
#include "tests/support/scoped_temp_dir.h"

namespace platform {
namespace {

using namespace std::literals;

TEST(DecodePaneTextTest, HonoursByteOrderMarksAndKeepsLineEnds) {
  struct Case {
    std::string_view name, bytes, want;
  };
  // A second mark after the first is kept as text, and a mark alone gives an empty string.
  static constexpr std::array<Case, 15> kCases{{
      {.name = "plain utf-8", .bytes = "1:1 Ἐν\r\nἀρχῇ\n", .want = "1:1 Ἐν\r\nἀρχῇ\n"},
      {.name = "lone cr kept", .bytes = "a\rb", .want = "a\rb"},
      {.name = "utf-8 mark",
       .bytes = "\xEF\xBB\xBF"
                "abc",
       .want = "abc"},
      {.name = "only the first mark", .bytes = "\xEF\xBB\xBF\xEF\xBB\xBFx", .want = "\xEF\xBB\xBFx"},
      {.name = "mark alone", .bytes = "\xEF\xBB\xBF", .want = ""},
      {.name = "nul", .bytes = "a\0b"sv, .want = "a\uFFFDb"},
      {.name = "invalid byte", .bytes = "\xC9t\xE9", .want = "\uFFFDt\uFFFD"},
      {.name = "utf-16le",
       .bytes = "\xFF\xFE"
                "a\0\r\0\n\0\xBB\x03"sv,
       .want = "a\r\nλ"},
      {.name = "utf-16be", .bytes = "\xFE\xFF\0a\0\r\0\n\x03\xBB"sv, .want = "a\r\nλ"},
      {.name = "utf-16le pair", .bytes = "\xFF\xFE\x34\xD8\x1E\xDD", .want = "\xF0\x9D\x84\x9E"},
      {.name = "utf-16be pair", .bytes = "\xFE\xFF\xD8\x34\xDD\x1E", .want = "\xF0\x9D\x84\x9E"},
      {.name = "unpaired high",
       .bytes = "\xFF\xFE\x34\xD8"
                "a\0"sv,
       .want = "\uFFFDa"},
      {.name = "lone low", .bytes = "\xFF\xFE\x1E\xDD\x34\xD8", .want = "\uFFFD\uFFFD"},
      {.name = "odd last byte",
       .bytes = "\xFF\xFE"
                "a\0b"sv,
       .want = "a\uFFFD"},
      {.name = "utf-16 nul", .bytes = "\xFE\xFF\0\0\0a"sv, .want = "\uFFFDa"},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodePaneText(c.bytes), c.want);
  }
}

// The file is written as UTF-16LE behind its mark, so getting "1:1\r\n" back shows that loading
// applies the same decoding. A missing file raises with "File not found", and an empty path raises
// too.
TEST(LoadPaneFileTest, DecodesTheFileOrRaises) {
  quadrivo_test::ScopedTempDir dir;
  const std::string path = dir.Write("61-Mt.txt",
                                     "\xFF\xFE"
                                     "1\0:\0"
                                     "1\0\r\0\n\0"sv);
  EXPECT_EQ(LoadPaneFile(path), "1:1\r\n");
  try {
    LoadPaneFile(dir.Path("61-Mt-APP.txt"));
    FAIL() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_STREQ(e.what(), "File not found");
  }
  EXPECT_THROW(LoadPaneFile(""), EInOutError);
}

}  // namespace
}  // namespace platform
