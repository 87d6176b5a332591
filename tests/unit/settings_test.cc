/*
 * Tests the settings format both ways: FormatSettings writes a Settings as sixteen newline-ended
 * lines, and RestoreSettings reads lines from a LineSource and hands each value to a
 * SettingsTarget as soon as it is read. RecordingTarget logs every call as one line of text, so
 * each test compares the exact call sequence, including LoadPanes between the apparatus path and
 * the morph path. The failure cases check three things: values read before a bad number or a read
 * error stay applied, the thrown message quotes the bad text, and nothing past the sixteenth line
 * is consumed.
 */
#include "reader/core/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/line_source.h"
#include "platform/core/textfile.h"
#include "tests/unit/failing_lines.h"
#include "tests/support/scoped_temp_dir.h"
#include "tests/support/settings_sample.h"

namespace reader {
namespace {

// Field order: left, top, width, height, font name, font size, book abbreviation, the French,
// English, Greek, apparatus and morph paths, then the four carets; it is exactly what
// FormatSettings must give for MatthewSettings.
constexpr char kMatthew[] =
    "200\n"
    "200\n"
    "1158\n"
    "599\n"
    "Noto Sans Light\n"
    "12\n"
    "Mat\n"
    "negnt_1975/40_matthieu_neg.txt\n"
    "esvnt_2016/40_matthew.txt\n"
    "sblgnt_2010/61-Mt.txt\n"
    "sblgnt_2010/61-Mt-APP.txt\n"
    "sblgnt_2010/61-Mt-morphgnt.txt\n"
    "0\n"
    "0\n"
    "0\n"
    "0\n";

TEST(FormatSettingsTest, WritesSixteenLines) {
  Settings s = quadrivo_test::MatthewSettings();
  EXPECT_EQ(FormatSettings(s), kMatthew);

  // Fields left unset keep their defaults, which the expected text shows as a top of 0 and empty
  // lines for every string; negative numbers get a plain minus sign.
  Settings fresh;  // no book open, empty font name
  fresh.left = -8;
  fresh.width = 53;
  fresh.height = 50;
  fresh.font_size = 9;
  fresh.carets = {1, 22, 333, -1};
  EXPECT_EQ(FormatSettings(fresh), "-8\n0\n53\n50\n\n9\n\n\n\n\n\n\n1\n22\n333\n-1\n");
}

// Records each call as one line of text.
class RecordingTarget : public SettingsTarget {
 public:
  // One entry per call, in the order received, such as "Left 200".
  std::vector<std::string> calls;

  void SetLeft(int v) override { Add("Left", v); }
  void SetTop(int v) override { Add("Top", v); }
  void SetWidth(int v) override { Add("Width", v); }
  void SetHeight(int v) override { Add("Height", v); }
  void SetFontName(const std::string& v) override { Add("FontName", v); }
  void SetFontSize(int v) override { Add("FontSize", v); }
  void SetBookAbbrev(const std::string& v) override { Add("BookAbbrev", v); }
  void SetFrenchPath(const std::string& v) override { Add("FrenchPath", v); }
  void SetEnglishPath(const std::string& v) override { Add("EnglishPath", v); }
  void SetGreekPath(const std::string& v) override { Add("GreekPath", v); }
  void SetApparatusPath(const std::string& v) override { Add("ApparatusPath", v); }
  // LoadPanes carries no value, so only its name is recorded.
  void LoadPanes() override { calls.push_back("LoadPanes"); }
  void SetMorphPath(const std::string& v) override { Add("MorphPath", v); }
  // The pane index becomes part of the name, so SetCaret(2, 5) records "Caret2 5".
  void SetCaret(int pane, int pos) override { Add("Caret" + std::to_string(pane), pos); }

 private:
  void Add(const std::string& what, int v) { Add(what, std::to_string(v)); }
  void Add(const std::string& what, const std::string& v) { calls.push_back(what + " " + v); }
};

// The seventeen calls a full restore of kMatthew gives: sixteen value calls, with LoadPanes after
// the apparatus path and before the morph path.
const std::vector<std::string> kMatthewCalls = {
    "Left 200",
    "Top 200",
    "Width 1158",
    "Height 599",
    "FontName Noto Sans Light",
    "FontSize 12",
    "BookAbbrev Mat",
    "FrenchPath negnt_1975/40_matthieu_neg.txt",
    "EnglishPath esvnt_2016/40_matthew.txt",
    "GreekPath sblgnt_2010/61-Mt.txt",
    "ApparatusPath sblgnt_2010/61-Mt-APP.txt",
    "LoadPanes",
    "MorphPath sblgnt_2010/61-Mt-morphgnt.txt",
    "Caret0 0",
    "Caret1 0",
    "Caret2 0",
    "Caret3 0",
};

// The calls applied before a failure at a later line; n runs up to 17.
std::vector<std::string> FirstCalls(std::size_t n) {
  return {kMatthewCalls.begin(), kMatthewCalls.begin() + static_cast<std::ptrdiff_t>(n)};
}

// Replaces only the first occurrence of from, which must be present in text.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

TEST(RestoreSettingsTest, AppliesEachValueAsItIsReadAndStopsAtABadNumber) {
  struct Case {
    std::string name, content;
    std::vector<std::string> calls;
    std::string error;  // "" when the restore goes through
  };
  const std::string matthew = kMatthew;
  // Cuts kMatthew before its four caret lines. All twelve values and LoadPanes are applied (13
  // calls), and the first caret, read past the end as "", fails.
  const std::string twelve = matthew.substr(0, matthew.find("0\n0\n0\n0\n"));
  // Keeps only the four window numbers: the font name read past the end is empty ("FontName "),
  // and the font size "" then fails.
  const std::string four = matthew.substr(0, matthew.find("Noto"));
  std::string crlf;
  // Every line end becomes CR LF; the expected calls are unchanged, so no value keeps a trailing
  // CR.
  for (char c : matthew) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const std::vector<std::string> no_book_calls = {
      "Left 200",    "Top 200",     "Width 1158",   "Height 599", "FontName Sans",  "FontSize 10",
      "BookAbbrev ", "FrenchPath ", "EnglishPath ", "GreekPath ", "ApparatusPath ", "LoadPanes",
      "MorphPath ",  "Caret0 0",    "Caret1 0",     "Caret2 0",   "Caret3 0"};
  std::vector<std::string> four_calls = FirstCalls(4);
  four_calls.push_back("FontName ");
  // The bad caret case puts -3 in the first caret, which is applied, and "x" in the second, which
  // stops the restore.
  std::vector<std::string> carets_calls = FirstCalls(14);
  carets_calls.back() = "Caret0 -3";

  const std::vector<Case> kCases = {
      {"sixteen lines", matthew, kMatthewCalls, ""},
      {"crlf line ends", crlf, kMatthewCalls, ""},
      {"lines after the sixteenth", matthew + "17\nanything\n", kMatthewCalls, ""},
      {"no final line end", matthew.substr(0, matthew.size() - 1), kMatthewCalls, ""},
      {"twelve lines", twelve, FirstCalls(13), "\"\" is an invalid integer"},
      {"four lines", four, four_calls, "\"\" is an invalid integer"},
      {"empty file", "", {}, "\"\" is an invalid integer"},
      {"letters in line 1", Replace(matthew, "200\n", "abc\n"), {}, "\"abc\" is an invalid integer"},
      {"trailing blank", Replace(matthew, "1158\n", "1158 \n"), FirstCalls(2), "\"1158 \" is an invalid integer"},
      {"bad font size", Replace(matthew, "12\n", "12pt\n"), FirstCalls(5), "\"12pt\" is an invalid integer"},
      {"bad caret", Replace(matthew, "morphgnt.txt\n0\n0\n", "morphgnt.txt\n-3\nx\n"), carets_calls,
       "\"x\" is an invalid integer"},
      {"written before any book", "200\n200\n1158\n599\nSans\n10\n\n\n\n\n\n\n0\n0\n0\n0\n", no_book_calls, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    platform::MemoryLines file(c.content);
    RecordingTarget target;
    std::string error;
    try {
      // Only EConvertError is caught here; any other exception escapes and fails the test.
      RestoreSettings(file, target);
    } catch (const platform::EConvertError& e) {
      error = e.what();
    }
    EXPECT_EQ(target.calls, c.calls);
    EXPECT_EQ(error, c.error);
  }
}

// After sixteen lines the restore stops reading, so the seventeenth line is still the next one.
TEST(RestoreSettingsTest, LeavesTheLinesAfterTheSixteenthUnread) {
  const std::string content = std::string(kMatthew) + "extra\n";
  platform::MemoryLines file(content);
  RecordingTarget target;
  RestoreSettings(file, target);
  EXPECT_EQ(file.ReadLine(), "extra");
}

TEST(RestoreSettingsTest, AReadErrorKeepsWhatWasAppliedBeforeIt) {
  std::vector<std::string> lines;
  // Collects the first eleven lines of kMatthew without their line ends; the test expects the read
  // after them to throw EInOutError.
  for (std::size_t from = 0, n = 0; n < 11; ++n) {
    const std::size_t end = std::string_view(kMatthew).find('\n', from);
    lines.emplace_back(std::string_view(kMatthew).substr(from, end - from));
    from = end + 1;
  }
  quadrivo_test::FailingLines file(lines);
  RecordingTarget target;
  EXPECT_THROW(RestoreSettings(file, target), platform::EInOutError);
  // Eleven lines applied and the panes loaded; the MorphGNT path was never read.
  EXPECT_EQ(target.calls, FirstCalls(12));
}

TEST(RestoreSettingsTest, ReadsATextLineEndingAtTheReadersBufferEnd) {
  // Each text line in turn made long enough to end at the last byte of the
  // reader's first buffer, which the read of the next line refills.
  std::vector<std::string> lines;
  for (std::string_view rest = kMatthew; !rest.empty(); rest.remove_prefix(rest.find('\n') + 1)) {
    lines.emplace_back(rest.substr(0, rest.find('\n')));
  }
  const quadrivo_test::ScopedTempDir dir;
  for (const std::size_t line : {5u, 7u, 8u, 9u, 10u, 11u, 12u}) {
    SCOPED_TRACE(line);
    std::vector<std::string> long_lines = lines;
    std::size_t before = 0;
    for (std::size_t i = 0; i + 1 < line; ++i) before += lines[i].size() + 1;
    const std::string pad(platform::kTextReaderBufferBytes - before - lines[line - 1].size() - 1, 'x');
    long_lines[line - 1] += pad;
    std::string content;
    for (const std::string& l : long_lines) content += l + "\n";
    std::vector<std::string> calls = kMatthewCalls;
    calls[line <= 11 ? line - 1 : line] += pad;  // LoadPanes comes after line 11

    platform::TextReader file(dir.Write("quadrivo.ini", content));
    RecordingTarget target;
    RestoreSettings(file, target);
    // Not EXPECT_EQ: the long value would fill the report.
    const auto differs = std::mismatch(target.calls.begin(), target.calls.end(), calls.begin(), calls.end());
    EXPECT_TRUE(target.calls == calls) << "first difference at call " << differs.first - target.calls.begin();
  }
}

}  // namespace
}  // namespace reader
