// Message boxes whatever their text: a text too tall for the screen scrolls
// inside a box that fits on it, a word too wide for it breaks at any
// character, a short text keeps the plain label and its size, and an error's
// message reaches the box whole.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/text.h"
#include "platform/core/uncaught_error.h"
#include "platform/gtk/application.h"
#include "platform/gtk/dialogs.h"
#include "reader/core/help_texts.h"
#include "reader/forms/unit1.h"
#include "tests/gui/child_work_dir.h"
#include "tests/gui/dialog_support.h"
#include "tests/gui/gui_support.h"

namespace quadrivo_test {
namespace {

constexpr char kCodes[] = "sblgnt_2010/morphology.txt";
constexpr char kGreek[] = "sblgnt_2010/61-Mt.txt";
constexpr char kMorph[] = "sblgnt_2010/61-Mt-morphgnt.txt";

bool Inside(const GdkRectangle& r, const GdkRectangle& area) {
  return r.width > 0 && r.height > 0 && r.x >= area.x && r.y >= area.y && r.x + r.width <= area.x + area.width &&
         r.y + r.height <= area.y + area.height;
}

std::string Print(const GdkRectangle& r) {
  return std::to_string(r.width) + "x" + std::to_string(r.height) + " at " + std::to_string(r.x) + "," +
         std::to_string(r.y);
}

// The box, its frame and the button that answers it all within the monitor.
void ExpectOnTheScreen(const ShownBox& box) {
  EXPECT_LE(box.allocation.width, box.monitor.width);
  EXPECT_LE(box.allocation.height, box.monitor.height);
  EXPECT_TRUE(Inside(box.frame, box.monitor)) << "the box at " << Print(box.frame) << " on " << Print(box.monitor);
  EXPECT_TRUE(Inside(box.button, box.monitor)) << "its button at " << Print(box.button) << " on " << Print(box.monitor);
}

// A box that fits the screen as a plain message dialog stays one.
void ExpectPlain(const ShownBox& box) {
  EXPECT_TRUE(box.label_shown);
  EXPECT_FALSE(box.has_view);
  EXPECT_EQ(box.label_wrap, PANGO_WRAP_WORD);
  EXPECT_EQ(box.request.width, box.plain_request.width);
  EXPECT_EQ(box.request.height, box.plain_request.height);
}

std::string NumberedLines(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "%s%06d N- noun, V- verb, RA article", i > 1 ? "\n" : "", i);
    text += line;
  }
  return text;
}

// One line of `bytes` bytes or a little more, blanks between its words.
std::string OneLongLine(std::size_t bytes) {
  std::string text;
  while (text.size() < bytes) text += "λόγος ";
  return text + "end";
}

std::string Letters(std::size_t n) { return std::string(n, 'x'); }

enum class Shape {
  kPlain,     // the dialog's own label, as a bare message dialog has it
  kBroken,    // the label, breaking a word too wide for the screen at any character
  kScrolled,  // a scrolled view
};

TEST(MessageBox, CodesFitsTheBoxToTheScreenWhateverTheTable) {
  WorkDir dir("book");
  reader::TForm1& f = StartReader();
  struct Case {
    const char* name;
    std::string table;  // the file as written, and the text the box shows
    Shape shape;
  };
  const std::vector<Case> kCases = {
      {"three lines", "N- noun\nV- verb\nRA article", Shape::kPlain},
      {"30 lines", NumberedLines(30), Shape::kPlain},
      {"a word of 120 letters", "N- " + Letters(120) + " noun", Shape::kPlain},
      {"80 lines, taller than the screen", NumberedLines(80), Shape::kScrolled},
      {"1,800 lines", NumberedLines(1800), Shape::kScrolled},
      {"120,000 lines", NumberedLines(120000), Shape::kScrolled},
      {"one line wrapping into hundreds", OneLongLine(20000), Shape::kScrolled},
      {"one line wrapping into thousands", OneLongLine(200000), Shape::kScrolled},
      {"markup, tabs and an invalid byte", "<b>N-</b> & noun\tx\xff\n" + NumberedLines(1800), Shape::kScrolled},
      {"a word of 1,000 letters", Letters(1000), Shape::kBroken},
      {"a word of 2,000 letters among short lines", "N- noun\n" + Letters(2000) + "\nV- verb", Shape::kBroken},
      {"a word of 65,000 letters", Letters(65000), Shape::kScrolled},
      {"a word of 66,000 letters", Letters(66000), Shape::kScrolled},
      {"a word of 200,000 Greek letters", std::string(100000, 'x') + "λόγος" + std::string(100000, 'x'),
       Shape::kScrolled},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    dir.Write(kCodes, c.table + "\n");
    const std::string shown = platform::SanitizeUTF8(c.table);
    ShownBox box = AnswerBox([&] { Click(f.MenuItem39); }, GTK_RESPONSE_OK, c.shape == Shape::kPlain);
    EXPECT_EQ(box.text, shown);
    EXPECT_EQ(box.title, "");
    EXPECT_EQ(box.type, GTK_MESSAGE_INFO);
    EXPECT_FALSE(box.markup);
    EXPECT_EQ(box.responses, std::vector<int>{GTK_RESPONSE_OK});
    ExpectOnTheScreen(box);
    switch (c.shape) {
      case Shape::kPlain:
        ExpectPlain(box);
        break;
      case Shape::kBroken:
        EXPECT_TRUE(box.label_shown);
        EXPECT_FALSE(box.has_view);
        EXPECT_EQ(box.label_wrap, PANGO_WRAP_WORD_CHAR);
        break;
      case Shape::kScrolled:
        EXPECT_FALSE(box.label_shown);
        ASSERT_TRUE(box.has_view);
        EXPECT_TRUE(box.view_text == shown) << "the scrolled text differs from the table";
        EXPECT_TRUE(box.view_scrolls);
        break;
    }
    EXPECT_FALSE(platform::Application().Terminated());
  }
}

// Help > Help and a short error keep the plain dialog at its size.
TEST(MessageBox, ShortTextsKeepThePlainBox) {
  WorkDir dir("book");
  dir.Remove(kCodes);
  reader::TForm1& f = StartReader();
  ShownBox help = AnswerBox([&] { Click(f.MenuItem10); }, GTK_RESPONSE_OK, true);
  EXPECT_EQ(help.text, reader::kHelpText);
  ExpectOnTheScreen(help);
  ExpectPlain(help);
  ShownBox error = AnswerBox([&] { Click(f.MenuItem39); }, platform::kErrorBoxOK, true);
  EXPECT_EQ(error.text, platform::UncaughtErrorText("File not found"));
  EXPECT_EQ(error.type, GTK_MESSAGE_ERROR);
  ExpectOnTheScreen(error);
  ExpectPlain(error);
}

// In the scrolled view a paragraph holding a word of thousands of letters
// wraps at any character, each other one at its words, whichever line ends
// stand before it.
TEST(MessageBox, OnlyAParagraphWithAHugeWordWrapsAtAnyCharacter) {
  WorkDir dir("book");
  StartReader();
  const std::string text = platform::ReplaceAll(NumberedLines(100), "\n", "\r\n") + "\r\nCR LF\rCR\u2029U+2029\n" +
                           Letters(5000) + " and words\n" + OneLongLine(5000) + "\r\n" + Letters(2000) + "\u2029end";
  ShownBox box = AnswerBox([&] { platform::ShowMessage(text); }, GTK_RESPONSE_OK);
  ASSERT_TRUE(box.has_view);
  EXPECT_TRUE(box.view_text == text);
  std::vector<GtkWrapMode> want(100, GTK_WRAP_WORD_CHAR);
  want.insert(want.end(), {GTK_WRAP_WORD_CHAR, GTK_WRAP_WORD_CHAR, GTK_WRAP_WORD_CHAR, GTK_WRAP_CHAR,
                           GTK_WRAP_WORD_CHAR, GTK_WRAP_CHAR, GTK_WRAP_WORD_CHAR});
  EXPECT_EQ(box.view_wraps, want);
}

// The Greek pane of Matthew with `between` after the reference "1:1" and
// before the line of the double-clicked word: with no blank in it, the walk
// takes it all into the reference, and its conversion error quotes it.
struct LongReference {
  std::string pane, message;
  explicit LongReference(const std::string& between)
      : pane("ΚΑΤΑ ΜΑΘΘΑΙΟΝ\nMat 1:1" + between + "\nΒίβλος γενέσεως\n"),
        message("\"1" + between + "\nΒίβλος\" is an invalid integer") {}
};

std::string ThousandsOfLines() {
  std::string lines;
  for (int i = 0; i < 3000; ++i) lines += "\nλόγος";
  return lines;
}

// Scrolls the pane to the first `word` and double-clicks it once it is laid out on screen.
void DoubleClickWord(reader::TForm1& f, const std::string& word) {
  const int at = platform::UTF8Pos(word, f.Memo3.Text(), 1) - 1;
  ASSERT_GE(at, 0) << word << " is not in the Greek pane";
  f.Memo3.SetSelStart(at);  // scrolls the word into view
  GtkTextView* view = GTK_TEXT_VIEW(f.Memo3.View());
  ASSERT_TRUE(WaitFor([&] {
    GtkTextIter iter;
    gtk_text_buffer_get_iter_at_offset(gtk_text_view_get_buffer(view), &iter, at);
    GdkRectangle place, shown;
    gtk_text_view_get_iter_location(view, &iter, &place);
    gtk_text_view_get_visible_rect(view, &shown);
    return place.height > 0 && place.y >= shown.y && place.y + place.height <= shown.y + shown.height;
  }));
  DoubleClickAt(f.Memo3.View(), at + 1);
}

TEST(MessageBox, ErrorBoxFitsTheScreenWhateverTheMessageAndOKCarriesOn) {
  WorkDir dir("book");
  reader::TForm1& f = StartReader();
  struct Case {
    const char* name;
    std::string between;
    Shape shape;
  };
  const std::vector<Case> kCases = {
      {"3,000 lines", ThousandsOfLines(), Shape::kScrolled},
      {"a word of 2,000 letters", Letters(2000), Shape::kBroken},
      {"a word of 8,000 letters", Letters(8000), Shape::kScrolled},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const LongReference greek(c.between);
    dir.Write(kGreek, greek.pane);
    Click(f.MenuItem12);
    ShownBox box = AnswerBox([&] { DoubleClickWord(f, "γενέσεως"); }, platform::kErrorBoxOK);
    const std::string text = platform::UncaughtErrorText(greek.message);
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.title, "Quadrivo");
    EXPECT_EQ(box.type, GTK_MESSAGE_ERROR);
    EXPECT_FALSE(box.markup);
    // In the order GTK lists them: Abort, then OK at the far end.
    EXPECT_EQ(box.responses, (std::vector<int>{platform::kErrorBoxAbort, platform::kErrorBoxOK}));
    ExpectOnTheScreen(box);
    EXPECT_EQ(box.label_shown, c.shape == Shape::kBroken);
    if (c.shape == Shape::kBroken) {
      EXPECT_EQ(box.label_wrap, PANGO_WRAP_WORD_CHAR);
    }
    if (c.shape == Shape::kScrolled) {
      EXPECT_TRUE(box.view_text == text) << "the scrolled text differs from the message";
      EXPECT_TRUE(box.view_scrolls);
    }
    EXPECT_FALSE(platform::Application().Terminated());
    EXPECT_FALSE(f.MenuItem11.Visible());
    EXPECT_EQ(f.Memo3.SelText(), "γενέσεως");
  }
}

TEST(MessageBoxDeathTest, AbortOnAScrolledErrorBoxEndsTheProgramWithStatusZero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const ChildWorkDir dir;
  EXPECT_EXIT(
      {
        ChildWorkDir::EnterInChild("book");
        const LongReference greek(ThousandsOfLines());
        std::ofstream(kGreek, std::ios::binary | std::ios::trunc) << greek.pane;
        reader::TForm1& f = StartReader();
        Click(f.MenuItem12);
        bool answered = false;
        AnswerNextDialog([&](GtkWidget* box, const std::string&) {
          answered = true;
          gtk_dialog_response(GTK_DIALOG(box), ScrolledView(box) ? platform::kErrorBoxAbort : platform::kErrorBoxOK);
        });
        DoubleClickWord(f, "γενέσεως");
        WaitFor([&] { return answered && !OpenDialog(); });
        std::exit(7);
      },
      testing::ExitedWithCode(0), "");
}

TEST(MessageBox, ErrorMessageWithANulShowsItAsAReplacementCharacter) {
  WorkDir dir("book");
  // A line before the match whose chapter digits are a NUL and a 1.
  dir.Write(kMorph, std::string("01") + '\0' + "101 N- ----NSF- Βίβλος Βίβλος βίβλος βίβλος\n" + dir.Read(kMorph));
  reader::TForm1& f = StartReader();
  Click(f.MenuItem12);
  DialogLog dialogs;
  DoubleClickWord(f, "Βίβλος");
  ASSERT_TRUE(WaitFor([&] { return !dialogs.texts.empty(); }));
  EXPECT_THAT(dialogs.texts, testing::ElementsAre(platform::UncaughtErrorText("\"\uFFFD1\" is an invalid integer")));
  EXPECT_FALSE(f.MenuItem11.Visible());
}

}  // namespace
}  // namespace quadrivo_test
