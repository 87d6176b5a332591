// Double-clicking a Greek word in the real window: the parsing caption, the
// lemma, the selection afterwards, and the double-clicks that end without a
// parsing (no match, a walk leaving the text, errors).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/mnemonic.h"
#include "platform/core/text.h"
#include "platform/core/uncaught_error.h"
#include "platform/gtk/application.h"
#include "platform/gtk/menu.h"
#include "reader/forms/unit1.h"
#include "tests/gui/gui_support.h"

namespace quadrivo_test {
namespace {

// The Greek text shown in Memo3 and the MorphGNT lines the double-click looks up. Tests rewrite
// both inside the work directory.
constexpr char kGreek[] = "sblgnt_2010/61-Mt.txt";
constexpr char kMorph[] = "sblgnt_2010/61-Mt-morphgnt.txt";

// The label text GTK holds, mnemonic marker included, for comparison with platform::MnemonicLabel
// of the caption.
std::string MenuLabel(const platform::TMenuItem& item) {
  return gtk_label_get_label(GTK_LABEL(gtk_bin_get_child(GTK_BIN(item.Widget()))));
}

// The length is compared in characters via UTF8Length, while SelText is compared byte for byte.
// Greek letters take more than one byte each.
void ExpectSelection(const platform::TMemo& pane, int start, const std::string& text) {
  EXPECT_EQ(pane.SelStart(), start);
  EXPECT_EQ(pane.SelLength(), platform::UTF8Length(text));
  EXPECT_EQ(pane.SelText(), text);
}

TEST(Parsing, DoubleClickShowsTheParsingAndGlossOfTheWord) {
  WorkDir dir("book");
  reader::TForm1& f = StartReader();
  OpenMatthew(f);
  reader::LoadGlossary();
  // Hidden before any parsing: the first double-click below is what shows it.
  ASSERT_FALSE(f.MenuItem11.Visible());

  struct Case {
    const char* word;  // as the view selects it: letters only
    const char* caption;
    const char* lemma;
  };
  // Run in order in one window, so each parsing must replace the caption of
  // the one before it (with a gloss or without).
  const std::vector<Case> kCases = {
      {"Βίβλος", "Mat 1:1 N- ----NSF- Βίβλος Βίβλος βίβλος βίβλος. Gloss: book", "βίβλος"},
      {"Ἰσαάκ", "Mat 1:2 N- ----ASM- Ἰσαάκ, Ἰσαάκ Ἰσαάκ Ἰσαάκ. Gloss: Isaac", "Ἰσαάκ"},
      {"Ἰσαὰκ", "Mat 1:2 N- ----NSM- Ἰσαὰκ Ἰσαὰκ Ἰσαάκ Ἰσαάκ. Gloss: Isaac", "Ἰσαάκ"},
      {"Ἰακώβ", "Mat 1:2 N- ----ASM- Ἰακώβ\u0387 Ἰακώβ Ἰακώβ Ἰακώβ. Gloss: Jacob", "Ἰακώβ"},  // ano teleia
      {"Ἀβραάμ", "Mat 1:1 N- ----GSM- Ἀβραάμ. Ἀβραάμ Ἀβραάμ Ἀβραάμ. Gloss: Abraham", "Ἀβραάμ"},
      {"Φάρες", "Mat 01:03 N- ----ASM- Φάρες Φάρες Φάρες Φάρες. Gloss: Perez", "Φάρες"},
      {"Ζάρα", "Mat 01:03 N- ----ASM- Ζάρα Ζάρα Ζάρα Ζάρα", "Ζάρα"},
      {"Φάρες", "Mat 01:03 N- ----ASM- Φάρες Φάρες Φάρες Φάρες. Gloss: Perez", "Φάρες"},
      {"Θαμάρ", "Mat 01:03 N- ----GSF- Θαμάρ, Θαμάρ Θαμάρ Θαμάρ. Gloss: Tamar", "Θαμάρ"},
  };
  // Ἰσαάκ and Ἰσαὰκ differ only in accent, yet they match different lines (ASM and NSM) with one
  // lemma. Ζάρα has no gloss, and the repeated Φάρες shows the gloss coming back after it.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.word);
    DoubleClickWord(f, c.word);
    EXPECT_TRUE(f.MenuItem11.Visible());
    EXPECT_EQ(f.MenuItem11.Caption(), c.caption);
    EXPECT_EQ(MenuLabel(f.MenuItem11), platform::MnemonicLabel(c.caption));
    EXPECT_EQ(reader::CurrentLemma, c.lemma);
    ExpectSelection(f.Memo3, OffsetOf(f.Memo3, c.word), c.word);
  }
}

TEST(Parsing, EveryOccurrenceOfAWordInAVerseShowsItsFirstLine) {
  WorkDir dir("book");
  // The second υἱοῦ of 1:1 gets a line of its own, so the two are told apart.
  std::string morph = dir.Read(kMorph);
  // Finding the υἱοῦ line followed by the Ἀβραάμ line gives the second υἱοῦ line of 1:1.
  const std::string second = "010101 N- ----GSM- υἱοῦ υἱοῦ υἱοῦ υἱός\n010101 N- ----GSM- Ἀβραάμ.";
  const std::size_t at = morph.find(second);
  ASSERT_NE(at, std::string::npos);
  // The first 18 characters are "010101 N- ----GSM-". Turning GSM into DSM marks the second line,
  // yet both clicks expect GSM, the first line.
  morph.replace(at, 18, "010101 N- ----DSM-");
  dir.Write(kMorph, morph);
  reader::TForm1& f = StartReader();
  OpenMatthew(f);
  reader::LoadGlossary();

  // Occurrence 2 runs first, so its caption cannot be left over from occurrence 1.
  for (int occurrence : {2, 1}) {
    SCOPED_TRACE(occurrence);
    DoubleClickWord(f, "υἱοῦ", occurrence);
    EXPECT_EQ(f.MenuItem11.Caption(), "Mat 1:1 N- ----GSM- υἱοῦ υἱοῦ υἱοῦ υἱός. Gloss: son");
    ExpectSelection(f.Memo3, OffsetOf(f.Memo3, "υἱοῦ", occurrence), "υἱοῦ");
  }
}

TEST(Parsing, WithoutAGlossaryTheCaptionEndsWithTheMorphGNTLine) {
  WorkDir dir("book");
  reader::TForm1& f = StartReader();
  OpenMatthew(f);  // no glossary loaded: the table has no entry at all
  // No glossary was loaded, so the caption has no ". Gloss:" part.
  DoubleClickWord(f, "Βίβλος");
  EXPECT_EQ(f.MenuItem11.Caption(), "Mat 1:1 N- ----NSF- Βίβλος Βίβλος βίβλος βίβλος");
  EXPECT_EQ(reader::CurrentLemma, "βίβλος");
}

// A parsing that fails keeps the last one: caption, visibility and lemma stay,
// and the pane's selection is the double-clicked word.
TEST(Parsing, DoubleClicksWithoutAParsingChangeNothing) {
  WorkDir dir("book");
  const std::string greek = dir.Read(kGreek);
  const std::string morph = dir.Read(kMorph);
  std::string morph_without_phares = morph;
  const std::string phares = "010103 N- ----ASM- Φάρες Φάρες Φάρες Φάρες\n";
  // Erasing the Φάρες line of 1:3 leaves its verse with no line for that word.
  morph_without_phares.erase(morph_without_phares.find(phares), phares.size());

  reader::TForm1& f = StartReader();
  OpenMatthew(f);
  reader::LoadGlossary();
  const std::string kLast = "Mat 1:1 N- ----NSF- Βίβλος Βίβλος βίβλος βίβλος. Gloss: book";

  // Rewrites the Greek file and reopens the book, so that Memo3 shows the new text.
  auto pane = [&](const std::string& text) {
    dir.Write(kGreek, text);
    OpenMatthew(f);
  };
  struct Case {
    const char* name;
    std::function<void()> spoil;  // runs after a good parsing
    const char* word;
    const char* error;  // the message of the error box, or none
  };
  // In "01xx01" the chapter is "xx" and in "01010x" the verse is "0x". A reference at the end of
  // its line makes the verse run on to "3\nΦάρες".
  const std::vector<Case> kCases = {
      {"word on the title line", [] {}, "ΜΑΘΘΑΙΟΝ", nullptr},
      {"reference running to the end of the text", [&] { pane("ΚΑΤΑ ΜΑΘΘΑΙΟΝ\nMat 1:1\nΒίβλος\n"); }, "Βίβλος",
       nullptr},
      {"no line of the verse holds the word", [&] { dir.Write(kMorph, morph_without_phares); }, "Φάρες", nullptr},
      {"empty MorphGNT file", [&] { dir.Write(kMorph, ""); }, "Φάρες", "\"\" is an invalid integer"},
      {"chapter that is no number before the match",
       [&] { dir.Write(kMorph, "01xx01 N- ----NSF- Βίβλος Βίβλος βίβλος βίβλος\n" + morph); }, "Φάρες",
       "\"xx\" is an invalid integer"},
      {"verse that is no number before the match",
       [&] { dir.Write(kMorph, "01010x N- ----NSF- Βίβλος Βίβλος βίβλος βίβλος\n" + morph); }, "Φάρες",
       "\"0x\" is an invalid integer"},
      {"empty last line read without a match", [&] { dir.Write(kMorph, morph_without_phares + "\n"); }, "Φάρες",
       "\"\" is an invalid integer"},
      {"missing MorphGNT file", [&] { dir.Remove(kMorph); }, "Φάρες", "File not found"},
      {"no book open", [] { reader::MorphPath.clear(); }, "Φάρες", "File not found"},
      {"tab before the reference's colon", [&] { pane("ΚΑΤΑ ΜΑΘΘΑΙΟΝ\nMat\t1:3 Φάρες καὶ\n"); }, "Φάρες",
       "\"\" is an invalid integer"},
      {"reference at the end of its line", [&] { pane("ΚΑΤΑ ΜΑΘΘΑΙΟΝ\nMat 1:3\nΦάρες καὶ\n"); }, "Φάρες",
       "\"3\nΦάρες\" is an invalid integer"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each case restores both files and reopens the book, so that the previous case's change does
    // not carry over.
    dir.Write(kGreek, greek);
    dir.Write(kMorph, morph);
    OpenMatthew(f);
    DoubleClickWord(f, "Βίβλος");
    // A good parsing comes first, so the checks below show that the failure kept it.
    ASSERT_EQ(f.MenuItem11.Caption(), kLast);
    c.spoil();

    DialogLog dialogs;
    DoubleClickWord(f, c.word);
    if (c.error)
      EXPECT_THAT(dialogs.texts, testing::ElementsAre(platform::UncaughtErrorText(c.error)));
    else
      EXPECT_THAT(dialogs.texts, testing::IsEmpty());
    EXPECT_TRUE(f.MenuItem11.Visible());
    EXPECT_EQ(f.MenuItem11.Caption(), kLast);
    EXPECT_EQ(reader::CurrentLemma, "βίβλος");
    ExpectSelection(f.Memo3, OffsetOf(f.Memo3, c.word), c.word);
    // Even after an error, no file under the work directory may stay open.
    EXPECT_EQ(OpenFilesUnder(dir.Path("")), 0) << "a file left open";
  }
}

TEST(Parsing, AReferenceAtTheVeryStartOfThePaneParsesItsVerse) {
  WorkDir dir("book");
  // The pane starts with the reference itself, with no title line, and a tab separates it from the
  // words.
  dir.Write(kGreek, "1:1\tΒίβλος γενέσεως Ἰησοῦ\n1:2\tἈβραὰμ ἐγέννησεν\n");
  reader::TForm1& f = StartReader();
  OpenMatthew(f);
  reader::LoadGlossary();
  struct Case {
    const char* word;
    const char* caption;
  };
  const std::vector<Case> kCases = {
      {"Βίβλος", "Mat 1:1 N- ----NSF- Βίβλος Βίβλος βίβλος βίβλος. Gloss: book"},
      {"γενέσεως", "Mat 1:1 N- ----GSF- γενέσεως γενέσεως γενέσεως γένεσις. Gloss: origin, lineage"},
      {"ἐγέννησεν", "Mat 1:2 V- 3AAI-S-- ἐγέννησεν ἐγέννησεν ἐγέννησεν γεννάω. Gloss: beget, be the father of"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.word);
    DoubleClickWord(f, c.word);
    EXPECT_EQ(f.MenuItem11.Caption(), c.caption);
  }
}

// The handler's own steps on a selection that the view's double-click would
// not make by itself: blanks and punctuation around the word.
class ParsingSelection : public testing::Test {
 public:
  void SetUp() override {
    // Punctuation follows each word: a full stop, a comma and an ano teleia. The MorphGNT lines
    // hold the bare words.
    dir_.Write(kGreek, "ΚΑΤΑ ΜΑΘΘΑΙΟΝ\nMat 1:1\tἈβραάμ. λέγων, Ἰακώβ\u0387 ἀμήν\n");
    dir_.Write(kMorph,
               "010101 N- ----GSM- Ἀβραάμ Ἀβραάμ Ἀβραάμ Ἀβραάμ\n"
               "010101 V- PAPNSM-- λέγων\n"
               "010101 N- ----ASM- Ἰακώβ Ἰακώβ Ἰακώβ Ἰακώβ\n");
    // The files are written before the reader starts, and OpenMatthew loads them into the panes.
    f_ = &StartReader();
    OpenMatthew(*f_);
  }

  // Selects the first occurrence of `text` in the Greek pane.
  void Select(const std::string& text) {
    // The offset is found in the pane's text and the length is counted in characters, matching
    // what SelStart and SelLength use.
    f_->Memo3.SetSelStart(OffsetOf(f_->Memo3, text));
    f_->Memo3.SetSelLength(platform::UTF8Length(text));
  }

 protected:
  // Built with the fixture, before SetUp writes into it.
  WorkDir dir_{"book"};
  reader::TForm1* f_ = nullptr;
};

TEST_F(ParsingSelection, TheWordIsTrimmedAndStrippedOfItsPunctuation) {
  struct Case {
    const char* selection;
    const char* caption;
  };
  const std::vector<Case> kCases = {
      {"Ἀβραάμ.", "Mat 1:1 N- ----GSM- Ἀβραάμ Ἀβραάμ Ἀβραάμ Ἀβραάμ"},
      {" λέγων,", "Mat 1:1 V- PAPNSM-- λέγων"},
      {"Ἰακώβ\u0387", "Mat 1:1 N- ----ASM- Ἰακώβ Ἰακώβ Ἰακώβ Ἰακώβ"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.selection);
    Select(c.selection);
    // The handler is called directly, so no view double-click reselects the word. The selection
    // includes the blank and the punctuation.
    f_->Memo3DblClick();
    EXPECT_EQ(f_->MenuItem11.Caption(), c.caption);
    // The lookup trims the word, but the selection stays as it was set.
    ExpectSelection(f_->Memo3, OffsetOf(f_->Memo3, c.selection), c.selection);
  }
}

TEST_F(ParsingSelection, PendingEventsRunBeforeTheSelectionIsRead) {
  Select("Ἀβραάμ.");
  // The first selection is settled before the idle callback is queued.
  Drain();
  // Queued before the handler runs, as the view's own selection of the word is.
  struct Later {
    static gboolean SelectLegon(gpointer self) {
      static_cast<ParsingSelection*>(self)->Select(" λέγων,");
      // Returning FALSE removes the idle source after one run.
      return FALSE;
    }
  };
  g_idle_add(Later::SelectLegon, this);
  // The handler must run the queued callback before reading the selection, so it parses λέγων and
  // not Ἀβραάμ.
  f_->Memo3DblClick();
  EXPECT_EQ(f_->MenuItem11.Caption(), "Mat 1:1 V- PAPNSM-- λέγων");
}

TEST(Parsing, FailureBeforeAnyParsingLeavesTheItemHidden) {
  WorkDir dir("book");
  reader::TForm1& f = StartReader();
  // The panes without a book: MorphPath stays empty.
  reader::LoadPanes("negnt_1975/40_matthieu_neg.txt", "esvnt_2016/40_matthew.txt", kGreek, "sblgnt_2010/61-Mt-APP.txt");
  ASSERT_TRUE(reader::MorphPath.empty());
  DialogLog dialogs;
  DoubleClickWord(f, "Φάρες");
  EXPECT_THAT(dialogs.texts, testing::ElementsAre(platform::UncaughtErrorText("File not found")));
  EXPECT_FALSE(f.MenuItem11.Visible());
  // The design caption and the empty lemma show that nothing was set.
  EXPECT_EQ(f.MenuItem11.Caption(), "&Parsing");
  EXPECT_EQ(reader::CurrentLemma, "");
}

}  // namespace
}  // namespace quadrivo_test
