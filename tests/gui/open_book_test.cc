// Loading a book into the four panes: LoadPanes and its failures, how a pane
// decodes a file, and the 27 Files > Open items.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/core/text.h"
#include "platform/gtk/menu.h"
#include "reader/core/catalogue.h"
#include "reader/forms/unit1.h"
#include "tests/gui/gui_support.h"

namespace quadrivo_test {
namespace {

namespace fs = std::filesystem;
using namespace std::literals;

// The order is the pane order from Panes, so index i pairs a pane with the variable that holds its
// path.
std::array<std::string*, 4> PathVariables() {
  return {&reader::FrenchPath, &reader::EnglishPath, &reader::GreekPath, &reader::ApparatusPath};
}

// The Files > Open item of catalogue row `row` (0 ... 26), as the form names it.
platform::TMenuItem& BookItem(reader::TForm1& f, std::size_t row) {
  using reader::TForm1;
  // Pointers to members, indexed by catalogue row. at() throws std::out_of_range for a row past 26
  // rather than reading past the table.
  static constexpr std::array<platform::TMenuItem TForm1::*, 27> kItems{
      &TForm1::MenuItem12, &TForm1::MenuItem13, &TForm1::MenuItem14, &TForm1::MenuItem15, &TForm1::MenuItem16,
      &TForm1::MenuItem17, &TForm1::MenuItem18, &TForm1::MenuItem19, &TForm1::MenuItem20, &TForm1::MenuItem21,
      &TForm1::MenuItem22, &TForm1::MenuItem23, &TForm1::MenuItem24, &TForm1::MenuItem25, &TForm1::MenuItem26,
      &TForm1::MenuItem27, &TForm1::MenuItem28, &TForm1::MenuItem29, &TForm1::MenuItem30, &TForm1::MenuItem31,
      &TForm1::MenuItem32, &TForm1::MenuItem33, &TForm1::MenuItem34, &TForm1::MenuItem35, &TForm1::MenuItem36,
      &TForm1::MenuItem37, &TForm1::MenuItem38};
  return f.*kItems.at(row);
}

TEST(LoadPanes, StopsAtTheFirstFileThatFailsWithOneBell) {
  WorkDir dir;
  const std::array<std::string, 4> old_paths{"old/1.txt", "old/2.txt", "old/3.txt", "old/4.txt"};
  for (int i = 0; i < 4; ++i) {
    dir.Write(old_paths[i], "old pane " + std::to_string(i + 1) + "\n");
    dir.Write("new/" + std::to_string(i + 1) + ".txt", "new pane " + std::to_string(i + 1) + "\n");
  }
  dir.Write("new/empty.txt", "");
  reader::TForm1& f = StartReader();
  const auto panes = Panes(f);
  const auto vars = PathVariables();

  // Before any book: nothing to keep, and the caption names no file.
  EXPECT_EQ(BellsDuring([] { reader::LoadPanes("", "", "", ""); }), 1);
  // Empty paths fail at the first file: one bell, all four panes and variables left empty, and a
  // caption ending in the empty English path.
  EXPECT_EQ(f.Caption(), "Quadrivo: ");
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(panes[i]->Text(), "");
    EXPECT_EQ(*vars[i], "");
  }

  struct Case {
    const char* name;
    std::array<const char*, 4> paths;
    int loaded;  // the panes before the failing one show their new file
  };
  // Two cases are worth noting: a path that differs only in letter case is expected to count as
  // missing, and an empty file loads like any other.
  static constexpr std::array<Case, 10> kCases{{
      {"all four load", {"new/1.txt", "new/2.txt", "new/3.txt", "new/4.txt"}, 4},
      {"French missing", {"new/gone.txt", "new/2.txt", "new/3.txt", "new/4.txt"}, 0},
      {"English missing", {"new/1.txt", "new/gone.txt", "new/3.txt", "new/4.txt"}, 1},
      {"Greek missing", {"new/1.txt", "new/2.txt", "new/gone.txt", "new/4.txt"}, 2},
      {"apparatus missing", {"new/1.txt", "new/2.txt", "new/3.txt", "new/gone.txt"}, 3},
      {"all four missing", {"x/1.txt", "x/2.txt", "x/3.txt", "x/4.txt"}, 0},
      {"empty French path", {"", "new/2.txt", "new/3.txt", "new/4.txt"}, 0},
      {"Greek path is a directory", {"new/1.txt", "new/2.txt", "new", "new/4.txt"}, 2},
      {"apparatus path in other case", {"new/1.txt", "new/2.txt", "new/3.txt", "NEW/4.txt"}, 3},
      {"empty English file", {"new/1.txt", "new/empty.txt", "new/3.txt", "new/4.txt"}, 4},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the old files, with every caret moved to 2 so that a load resetting it
    // to 0 can be seen.
    ASSERT_EQ(BellsDuring([&] { reader::LoadPanes(old_paths[0], old_paths[1], old_paths[2], old_paths[3]); }), 0);
    for (platform::TMemo* m : panes) m->SetSelStart(2);

    const int bells = BellsDuring([&] { reader::LoadPanes(c.paths[0], c.paths[1], c.paths[2], c.paths[3]); });

    // One bell however many files are missing, because loading stops at the first failure.
    EXPECT_EQ(bells, c.loaded == 4 ? 0 : 1);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i + 1);
      const bool loaded = i < c.loaded;
      // Panes from the failing one onward keep their old text and old path, even when later files
      // would have loaded.
      EXPECT_EQ(panes[i]->Text(), loaded ? dir.Read(c.paths[i]) : dir.Read(old_paths[i]));
      EXPECT_EQ(*vars[i], loaded ? c.paths[i] : old_paths[i]);
      if (loaded) {
        EXPECT_EQ(panes[i]->SelStart(), 0);
      }
    }
    // The caption follows the English path, which changes only once the English pane loads. For
    // example, "English missing" has loaded 1, so the caption keeps old/2.txt.
    EXPECT_EQ(f.Caption(), "Quadrivo: "s + (c.loaded >= 2 ? c.paths[1] : old_paths[1]));
  }
  // No file may stay open after the loads, failed ones included.
  EXPECT_EQ(OpenFilesHere(), 0);
}

TEST(LoadPanes, PanesShowTheDecodedTextWithTheCaretAtTheStart) {
  WorkDir dir;
  reader::TForm1& f = StartReader();
  struct Case {
    const char* name;
    std::string_view bytes;
    std::string_view text;
  };
  // Expected texts: a UTF-8 mark is dropped, and UTF-16 in either byte order is converted (B1 03
  // little-endian is U+03B1, α). Line ends are kept as they are, and each invalid byte, the
  // cut-short C3 and a NUL all become U+FFFD.
  static constexpr std::array<Case, 7> kCases{{
      {"UTF-8 mark dropped",
       "\xEF\xBB\xBF"
       "1:1 Βίβλος\n"sv,
       "1:1 Βίβλος\n"sv},
      {"UTF-16 LE",
       "\xFF\xFE"
       "1\0:\0\xB1\x03\n\0"sv,
       "1:α\n"sv},
      {"UTF-16 BE",
       "\xFE\xFF"
       "\0"
       "1\0:\x03\xB1\0\n"sv,
       "1:α\n"sv},
      {"CR LF kept", "a\r\nb\r\n"sv, "a\r\nb\r\n"sv},
      {"lone CR kept", "a\rb"sv, "a\rb"sv},
      {"invalid UTF-8",
       "a\xFF"
       "b\xC3"sv,
       "a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD"sv},
      {"NUL", "a\0b"sv,
       "a\xEF\xBF\xBD"
       "b"sv},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    dir.Write("pane.txt", std::string(c.bytes));
    // Carets are moved to 3 first so that the load's reset to 0 can be seen.
    for (platform::TMemo* m : Panes(f)) m->SetSelStart(3);
    EXPECT_EQ(BellsDuring([] { reader::LoadPanes("pane.txt", "pane.txt", "pane.txt", "pane.txt"); }), 0);
    // Runs pending events before the panes are read.
    Drain();
    for (platform::TMemo* m : Panes(f)) {
      EXPECT_EQ(m->Text(), c.text);
      EXPECT_EQ(m->SelStart(), 0);
      EXPECT_EQ(m->SelLength(), 0);
    }
  }

  // A CR LF is two characters: the caret after the first line end is at 3.
  dir.Write("pane.txt", "a\r\nb\r\n");
  reader::LoadPanes("pane.txt", "pane.txt", "pane.txt", "pane.txt");
  f.Memo3.SetSelStart(3);
  f.Memo3.SetSelLength(1);
  // In "a", CR, LF, "b", offsets 0 to 2 are a, CR and LF, so a one-character selection at 3 is the
  // b.
  EXPECT_EQ(f.Memo3.SelStart(), 3);
  EXPECT_EQ(f.Memo3.SelText(), "b");
}

TEST(OpenBook, MatthewFromTheMenuFillsTheFourPanes) {
  WorkDir dir("book");
  reader::TForm1& f = StartReader();
  const int bells = BellsDuring([&] { Click(f.MenuItem12); });
  EXPECT_EQ(bells, 0);
  const std::array<const char*, 4> files{"negnt_1975/40_matthieu_neg.txt", "esvnt_2016/40_matthew.txt",
                                         "sblgnt_2010/61-Mt.txt", "sblgnt_2010/61-Mt-APP.txt"};
  const auto panes = Panes(f);
  const auto vars = PathVariables();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(files[i]);
    EXPECT_EQ(panes[i]->Text(), dir.Read(files[i]));
    EXPECT_EQ(panes[i]->SelStart(), 0);
    EXPECT_EQ(*vars[i], files[i]);
  }
  // The morphology path is set along with the pane paths, though no pane shows it.
  EXPECT_EQ(reader::MorphPath, "sblgnt_2010/61-Mt-morphgnt.txt");
  EXPECT_EQ(reader::BookAbbrev, "Mat");
  EXPECT_EQ(f.Caption(), "Quadrivo: esvnt_2016/40_matthew.txt");
  EXPECT_EQ(OpenFilesHere(), 0);
}

TEST(OpenBook, ReopeningReadsTheFilesAgainAndTheParsingSurvivesABookChange) {
  WorkDir dir("book");
  reader::TForm1& f = StartReader();
  Click(f.MenuItem12);
  reader::CurrentLemma = "γεννάω";
  const std::string parsing = "Mat 1:2 V- 3AAI-S-- ἐγέννησεν ἐγέννησεν ἐγέννησεν γεννάω. Gloss: beget";
  f.MenuItem11.SetCaption(parsing);
  f.MenuItem11.SetVisible(true);
  for (platform::TMemo* m : Panes(f)) m->SetSelStart(5);
  // The English file changes after the first open, so the second open must read it from disk
  // again.
  dir.Write("esvnt_2016/40_matthew.txt", "1:1 Changed on disk.\n");

  EXPECT_EQ(BellsDuring([&] { Click(f.MenuItem12); }), 0);
  EXPECT_EQ(f.Memo2.Text(), "1:1 Changed on disk.\n");
  for (platform::TMemo* m : Panes(f)) EXPECT_EQ(m->SelStart(), 0);

  // Mark's files are not in the fixture: the panes keep Matthew.
  EXPECT_EQ(BellsDuring([&] { Click(f.MenuItem13); }), 1);
  EXPECT_EQ(f.Memo2.Text(), "1:1 Changed on disk.\n");
  // A failed open still records the new book's abbreviation and morphology path, while the pane
  // path variables keep Matthew's, so the two can disagree afterwards.
  EXPECT_EQ(reader::BookAbbrev, "Mar");
  EXPECT_EQ(reader::MorphPath, "sblgnt_2010/62-Mk-morphgnt.txt");
  EXPECT_EQ(reader::EnglishPath, "esvnt_2016/40_matthew.txt");

  // Neither the reopen nor the failed book change touches the current lemma or the Parsing menu.
  EXPECT_EQ(reader::CurrentLemma, "γεννάω");
  EXPECT_EQ(f.MenuItem11.Caption(), parsing);
  EXPECT_TRUE(f.MenuItem11.Visible());
}

TEST(OpenBook, EveryItemOpensTheBookOfItsRow) {
  WorkDir dir;
  // Each pane file holds its own path, so a pane shows which file it got.
  for (const reader::Book& book : reader::BookCatalogue)
    for (const char* path : {book.french, book.english, book.greek, book.apparatus})
      dir.Write(path, std::string(path) + "\n");
  reader::TForm1& f = StartReader();
  const auto panes = Panes(f);
  // Every row is clicked in turn, each one loading over the book before it.
  for (std::size_t row = 0; row < reader::BookCatalogue.size(); ++row) {
    const reader::Book& book = reader::BookCatalogue[row];
    SCOPED_TRACE(book.caption);
    // The item's caption must be the catalogue caption of the same row, which ties BookItem's
    // table to the catalogue order.
    EXPECT_EQ(BookItem(f, row).Caption(), book.caption);
    EXPECT_EQ(BellsDuring([&] { Click(BookItem(f, row)); }), 0);
    const std::array<const char*, 4> files{book.french, book.english, book.greek, book.apparatus};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(panes[i]->Text(), std::string(files[i]) + "\n");
    EXPECT_EQ(reader::MorphPath, book.morph);
    EXPECT_EQ(reader::BookAbbrev, book.abbrev);
    EXPECT_EQ(f.Caption(), "Quadrivo: "s + book.english);
  }
}

TEST(OpenBook, EveryItemWithoutItsFilesBeepsAndStillNamesTheBook) {
  WorkDir dir;
  const std::array<std::string, 4> kept{"kept/1.txt", "kept/2.txt", "kept/3.txt", "kept/4.txt"};
  for (const std::string& path : kept) dir.Write(path, path + "\n");
  reader::TForm1& f = StartReader();
  // The kept files are loaded directly, so each failing click below can be judged against them.
  reader::LoadPanes(kept[0], kept[1], kept[2], kept[3]);
  const auto panes = Panes(f);
  const auto vars = PathVariables();
  for (std::size_t row = 0; row < reader::BookCatalogue.size(); ++row) {
    const reader::Book& book = reader::BookCatalogue[row];
    SCOPED_TRACE(book.caption);
    // No book's files exist here, so every item beeps once yet still sets its row's abbreviation
    // and morphology path.
    EXPECT_EQ(BellsDuring([&] { Click(BookItem(f, row)); }), 1);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(panes[i]->Text(), kept[i] + "\n");
      EXPECT_EQ(*vars[i], kept[i]);
    }
    // The caption stays on the kept English path.
    EXPECT_EQ(f.Caption(), "Quadrivo: kept/2.txt");
    EXPECT_EQ(reader::MorphPath, book.morph);
    EXPECT_EQ(reader::BookAbbrev, book.abbrev);
  }
}

}  // namespace
}  // namespace quadrivo_test
