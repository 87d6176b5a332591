// The Parsing menu in the real window after a parsing: Concordance, Copy,
// Variants and Codes, with their failures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/text.h"
#include "platform/core/uncaught_error.h"
#include "platform/gtk/application.h"
#include "reader/forms/unit1.h"
#include "tests/gui/gui_support.h"

namespace quadrivo_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Paths inside the work directory that the tests rewrite or remove: kMorph feeds both the parsing
// and the Concordance item, kApparatus the Variants item, and kCodes the Codes item. Removing any
// one of them brings up its "File not found" box.
constexpr char kMorph[] = "sblgnt_2010/61-Mt-morphgnt.txt";
constexpr char kApparatus[] = "sblgnt_2010/61-Mt-APP.txt";
constexpr char kCodes[] = "sblgnt_2010/morphology.txt";

// Files > Open > Matthew and the glossary, then the parsing of `word`.
void OpenMatthewAndParse(reader::TForm1& f, const std::string& word) {
  // The double-click needs the paths that opening the book sets. Loading the glossary before it
  // makes the caption end with a Gloss part.
  OpenMatthew(f);
  reader::LoadGlossary();
  DoubleClickWord(f, word);
  // The parsing item shows only after a parsing succeeds, so this checks that the double-click
  // found its line.
  ASSERT_TRUE(f.MenuItem11.Visible());
}

// The pane's lines; a line end after the last line starts no further line.
std::vector<std::string> Lines(const platform::TMemo& pane) {
  // Example: "a\nb\n" loses its last line end, giving "a\nb", and splits into {"a", "b"}. An empty
  // pane gives no lines, while a pane holding only "\n" gives one empty line.
  std::string text = pane.Text();
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  if (text.back() == '\n') text.pop_back();
  std::size_t from = 0;
  for (;;) {
    const std::size_t nl = text.find('\n', from);
    // On the last line nl is npos, so the length npos - from runs past the end and substr stops at
    // the end of the text.
    lines.push_back(text.substr(from, nl - from));
    if (nl == std::string::npos) return lines;
    from = nl + 1;
  }
}

std::string ClipboardText() {
  // This waits in a nested main loop for the clipboard owner. It gets NULL when there is no text,
  // which becomes an empty string.
  gchar* text = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
  std::string out = text ? text : "";
  g_free(text);
  return out;
}

TEST(ParsingMenu, ConcordanceReplacesTheFourthPaneWithTheLemmasLines) {
  WorkDir dir("book");
  reader::TForm1& f = StartReader();
  OpenMatthewAndParse(f, "Βίβλος");
  struct Case {
    const char* word;
    std::vector<std::string> lines;
  };
  // In order in one window: each list replaces the apparatus or the list before.
  const std::vector<Case> kCases = {
      {"ἐγέννησεν",
       {"Mat 01:02 V- 3AAI-S-- ἐγέννησεν ἐγέννησεν ἐγέννησεν γεννάω",
        "Mat 01:02 V- 3AAI-S-- ἐγέννησεν ἐγέννησεν ἐγέννησεν γεννάω",
        "Mat 01:03 V- 3AAI-S-- ἐγέννησεν ἐγέννησεν ἐγέννησεν γεννάω"}},
      {"υἱοῦ", {"Mat 01:01 N- ----GSM- υἱοῦ υἱοῦ υἱοῦ υἱός", "Mat 01:01 N- ----GSM- υἱοῦ υἱοῦ υἱοῦ υἱός"}},
      {"Ἀβραὰμ",
       {"Mat 01:01 N- ----GSM- Ἀβραάμ. Ἀβραάμ Ἀβραάμ Ἀβραάμ", "Mat 01:02 N- ----NSM- Ἀβραὰμ Ἀβραὰμ Ἀβραάμ Ἀβραάμ"}},
      {"τῆς",
       {"Mat 01:02 RA ----ASM- τὸν τὸν τόν ὁ", "Mat 01:02 RA ----ASM- τὸν τὸν τόν ὁ",
        "Mat 01:03 RA ----ASM- τὸν τὸν τόν ὁ", "Mat 01:03 RA ----ASM- τὸν τὸν τόν ὁ",
        "Mat 01:03 RA ----GSF- τῆς τῆς τῆς ὁ"}},
      {"Ζάρα", {"Mat 01:03 N- ----ASM- Ζάρα Ζάρα Ζάρα Ζάρα"}},
  };
  // Each case first parses a new word and then takes the Concordance of its lemma. With "τῆς" the
  // lemma is ὁ, so the τὸν lines, which end in ὁ too, are listed with it.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.word);
    DoubleClickWord(f, c.word);
    // The caption and lemma are taken after the parsing and before the click, so the checks below
    // show that Concordance only reads them.
    const std::string caption = f.MenuItem11.Caption();
    const std::string lemma = reader::CurrentLemma;
    // MenuItem7 is the Concordance item.
    Click(f.MenuItem7);
    EXPECT_EQ(Lines(f.Memo4), c.lines);
    EXPECT_EQ(f.MenuItem11.Caption(), caption);
    EXPECT_EQ(reader::CurrentLemma, lemma);
  }
}

TEST(ParsingMenu, ConcordanceOfABookSizedFileListsEveryMatchFromTheTop) {
  WorkDir dir("book");
  // About as many words as Matthew, one in six of them an article.
  std::string morph = dir.Read(kMorph);
  std::vector<std::string> want = {"Mat 01:02 RA ----ASM- τὸν τὸν τόν ὁ", "Mat 01:02 RA ----ASM- τὸν τὸν τόν ὁ",
                                   "Mat 01:03 RA ----ASM- τὸν τὸν τόν ὁ", "Mat 01:03 RA ----ASM- τὸν τὸν τόν ὁ",
                                   "Mat 01:03 RA ----GSF- τῆς τῆς τῆς ὁ"};
  // Chapters 2 to 28 with verses 1 to 60 of 11 words each give 17,820 lines. Words 0 and 6 of
  // every verse are articles, which adds 3,240 ὁ lines to the five from chapter 1.
  for (int chapter = 2; chapter <= 28; ++chapter) {
    for (int verse = 1; verse <= 60; ++verse) {
      // Four digits and the terminating null. Chapter 28 and verse 60 become "2860".
      char cv[5];
      std::snprintf(cv, sizeof cv, "%02d%02d", chapter, verse);
      // For "2860" this gives "28:60", the form the listed lines show after "Mat".
      const std::string ref = std::string(cv, 2) + ":" + std::string(cv + 2, 2);
      for (int word = 0; word < 11; ++word) {
        if (word % 6 == 0) {
          // The line's reference is "01" followed by chapter and verse, e.g. "010201". The
          // expected listing drops the "01" and shows "Mat 02:01".
          morph += std::string("01") + cv + " RA ----NSM- ὁ ὁ ὁ ὁ\n";
          want.push_back("Mat " + ref + " RA ----NSM- ὁ ὁ ὁ ὁ");
        } else {
          morph += std::string("01") + cv + " N- ----NSM- λόγος λόγος λόγος λόγος\n";
        }
      }
    }
  }
  // The file is written before StartReader, so the reader reads the large version.
  dir.Write(kMorph, morph);
  reader::TForm1& f = StartReader();
  OpenMatthewAndParse(f, "τῆς");
  Click(f.MenuItem7);
  EXPECT_EQ(Lines(f.Memo4), want);
  // The vertical adjustment of Memo4's scrolled frame. Its value is the scroll offset, and upper
  // exceeds the page size only when the list overflows.
  GtkAdjustment* v = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(f.Memo4.Frame()));
  // The list is taller than the pane once it is laid out.
  EXPECT_TRUE(WaitFor([&] { return gtk_adjustment_get_upper(v) > gtk_adjustment_get_page_size(v); }));
  // Offset 0 with the caret at 0 means the long list is shown from its first line.
  EXPECT_EQ(gtk_adjustment_get_value(v), 0.0);
  EXPECT_EQ(f.Memo4.SelStart(), 0);
}

TEST(ParsingMenu, ConcordanceWithoutItsFileEmptiesThePane) {
  WorkDir dir("book");
  reader::TForm1& f = StartReader();
  {
    SCOPED_TRACE("no book open");
    // Text that the click must clear: with no book open Concordance empties the pane and shows no
    // box.
    f.Memo4.SetText("held");
    DialogLog dialogs;
    Click(f.MenuItem7);
    EXPECT_THAT(dialogs.texts, IsEmpty());
    EXPECT_EQ(f.Memo4.Text(), "");
  }
  {
    SCOPED_TRACE("missing MorphGNT file");
    OpenMatthewAndParse(f, "Βίβλος");
    // The file is removed after a good parsing, so only the Concordance click fails. The pane is
    // emptied here as well.
    dir.Remove(kMorph);
    DialogLog dialogs;
    Click(f.MenuItem7);
    EXPECT_THAT(dialogs.texts, ElementsAre(platform::UncaughtErrorText("File not found")));
    EXPECT_EQ(f.Memo4.Text(), "");
  }
}

TEST(ParsingMenu, CopyPutsTheStoredCaptionOnTheClipboard) {
  WorkDir dir("book");
  // The gloss holds '&' and an apostrophe, so any escaping or mnemonic handling between caption
  // and clipboard would change the copied text.
  dir.Write("glossary.txt", "1 Ἰσαάκ Isaac & Rebekah's son\n");
  reader::TForm1& f = StartReader();

  Click(f.MenuItem40);  // before any parsing: the design caption
  // The ampersand stays: Copy (MenuItem40) takes the stored caption, not the label GTK draws.
  EXPECT_EQ(ClipboardText(), "&Parsing");

  OpenMatthewAndParse(f, "Ἰσαάκ");
  const std::string caption = "Mat 1:2 N- ----ASM- Ἰσαάκ, Ἰσαάκ Ἰσαάκ Ἰσαάκ. Gloss: Isaac & Rebekah's son";
  ASSERT_EQ(f.MenuItem11.Caption(), caption);
  Click(f.MenuItem40);
  EXPECT_EQ(ClipboardText(), caption);
  // Copying leaves the caption as it was.
  EXPECT_EQ(f.MenuItem11.Caption(), caption);
}

// The caption is stored as the MorphGNT file has it; the clipboard takes text
// only, so a byte that is not UTF-8 reaches it as U+FFFD.
TEST(ParsingMenu, CopyOfACaptionThatIsNotUTF8GivesReplacementCharacters) {
  WorkDir dir("book");
  std::string morph = dir.Read(kMorph);
  const std::string first = "010101 N- ----NSF- Βίβλος Βίβλος βίβλος βίβλος";
  // rfind with position 0 holds only when the file starts with this line. The replace below
  // depends on that.
  ASSERT_EQ(morph.rfind(first, 0), 0u);
  morph.replace(0, first.size(), "010101 N- ----NSF- Βίβλος Βίβλος \xCE\x20\xFF\xC0\xAF βίβλος");
  dir.Write(kMorph, morph);
  reader::TForm1& f = StartReader();
  OpenMatthewAndParse(f, "Βίβλος");
  // The caption keeps the raw bytes from the file. Only the copy on the clipboard differs.
  ASSERT_EQ(f.MenuItem11.Caption(), "Mat 1:1 N- ----NSF- Βίβλος Βίβλος \xCE\x20\xFF\xC0\xAF βίβλος. Gloss: book");
  Click(f.MenuItem40);
  EXPECT_EQ(ClipboardText(), "Mat 1:1 N- ----NSF- Βίβλος Βίβλος \uFFFD \uFFFD\uFFFD\uFFFD βίβλος. Gloss: book");
}

TEST(ParsingMenu, VariantsBringsTheApparatusBackAfterAConcordance) {
  WorkDir dir("book");
  reader::TForm1& f = StartReader();
  OpenMatthewAndParse(f, "τὸν");
  const std::string apparatus = f.Memo4.Text();
  const std::string window_caption = f.Caption();
  // The apparatus lines for Matthew 1:1 to 1:3, checked so that restoring them below is tested
  // against a known pane.
  ASSERT_EQ(Lines(f.Memo4),
            (std::vector<std::string>{"1:1 Δαυὶδ] Δαβίδ WH", "1:2 Ἰακώβ\u0387] Ἰακώβ, RP", "1:3 Ζάρα] Ζαρά Treg"}));
  Click(f.MenuItem7);
  // Concordance must have replaced the apparatus, or the restore check would pass without doing
  // anything.
  ASSERT_NE(f.Memo4.Text(), apparatus);
  // MenuItem41 is Variants. No bell sounds during the click.
  EXPECT_EQ(BellsDuring([&] { Click(f.MenuItem41); }), 0);
  EXPECT_EQ(f.Memo4.Text(), apparatus);
  // The apparatus path and the window caption stay as the book set them.
  EXPECT_EQ(reader::ApparatusPath, kApparatus);
  EXPECT_EQ(f.Caption(), window_caption);
}

TEST(ParsingMenu, VariantsWithoutItsFileReportsItAndKeepsThePane) {
  WorkDir dir("book");
  reader::TForm1& f = StartReader();
  {
    SCOPED_TRACE("no book open");
    // This text must survive: unlike Concordance, a failing Variants keeps the pane and reports
    // the error.
    f.Memo4.SetText("held");
    DialogLog dialogs;
    EXPECT_EQ(BellsDuring([&] { Click(f.MenuItem41); }), 0);
    EXPECT_THAT(dialogs.texts, ElementsAre(platform::UncaughtErrorText("File not found")));
    EXPECT_EQ(f.Memo4.Text(), "held");
  }
  {
    SCOPED_TRACE("apparatus file gone");
    OpenMatthewAndParse(f, "Ζάρα");
    Click(f.MenuItem7);
    // The Concordance list is kept so the check below can see that a failing Variants leaves it in
    // place.
    const std::string listed = f.Memo4.Text();
    dir.Remove(kApparatus);
    DialogLog dialogs;
    EXPECT_EQ(BellsDuring([&] { Click(f.MenuItem41); }), 0);
    EXPECT_THAT(dialogs.texts, ElementsAre(platform::UncaughtErrorText("File not found")));
    EXPECT_EQ(f.Memo4.Text(), listed);
  }
}

TEST(ParsingMenu, CodesShowsTheTableInAMessageBox) {
  WorkDir dir("book");
  reader::TForm1& f = StartReader();
  OpenMatthewAndParse(f, "Φάρες");
  const std::string caption = f.MenuItem11.Caption();
  const std::string apparatus = f.Memo4.Text();
  struct Case {
    const char* name;
    const char* content;  // nullptr: no file
    std::string shown;
  };
  // Cases run in order. "fixture" writes nothing, so it reads the book's own table before later
  // cases overwrite it. CR LF and lone CR become "\n", one final line end is dropped (so "N-
  // noun\n\n" shows "N- noun\n"), and markup shows as plain text.
  const std::vector<Case> kCases = {
      {"fixture", nullptr, "N- noun\nV- verb\nRA article"},
      {"CR LF line ends", "N- noun\r\nV- verb\r\n", "N- noun\nV- verb"},
      {"lone CR and no final line end", "N- noun\rV- verb", "N- noun\nV- verb"},
      {"empty last line", "N- noun\n\n", "N- noun\n"},
      {"empty file", "", ""},
      {"markup characters", "<b>N-</b> & noun\n", "<b>N-</b> & noun"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.content) dir.Write(kCodes, c.content);
    std::string text, title;
    // Start values that the checks reject, so a case fails if no box appears. This matters for the
    // empty file, whose expected text is the same as the start value.
    bool markup = true;
    GtkMessageType type = GTK_MESSAGE_OTHER;
    int buttons = 0;
    // The callback reads the message box and then answers OK, which closes it so that the click
    // returns.
    AnswerNextDialog([&](GtkWidget* box, const std::string& t) {
      text = t;
      // A box without a title gives NULL, which is taken as the empty title expected below.
      title = gtk_window_get_title(GTK_WINDOW(box)) ? gtk_window_get_title(GTK_WINDOW(box)) : "";
      gboolean use_markup = TRUE;
      g_object_get(box, "use-markup", &use_markup, "message-type", &type, nullptr);
      markup = use_markup;
      // The buttons in the box's action area. Exactly one is expected.
      GList* children = gtk_container_get_children(GTK_CONTAINER(gtk_dialog_get_action_area(GTK_DIALOG(box))));
      buttons = static_cast<int>(g_list_length(children));
      g_list_free(children);
      gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
    });
    // MenuItem39 is the Codes item.
    Click(f.MenuItem39);
    KeepRunningFor(100);  // the main window takes the focus back, with no new activation
    EXPECT_EQ(text, c.shown);
    EXPECT_EQ(title, "");
    EXPECT_FALSE(markup);
    EXPECT_EQ(type, GTK_MESSAGE_INFO);
    EXPECT_EQ(buttons, 1);
    // No new activation: the parsing item and the panes stay as they were.
    EXPECT_TRUE(f.MenuItem11.Visible());
    EXPECT_EQ(f.MenuItem11.Caption(), caption);
    EXPECT_EQ(f.Memo4.Text(), apparatus);
  }
  {
    SCOPED_TRACE("missing file");
    // Once the file is gone, Codes reports it and the parsing item stays.
    dir.Remove(kCodes);
    DialogLog dialogs;
    Click(f.MenuItem39);
    EXPECT_THAT(dialogs.texts, ElementsAre(platform::UncaughtErrorText("File not found")));
    EXPECT_TRUE(f.MenuItem11.Visible());
  }
}

}  // namespace
}  // namespace quadrivo_test
