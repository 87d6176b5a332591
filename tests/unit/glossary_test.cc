/*
 * Checks loading a glossary file into a fixed-size table of strings and looking up a lemma in it.
 * AppendGlossary sizes the table to kGlossarySlots and leaves slot 0 empty. It stores lines from
 * slot count_ + 1 on, raising count_ for each, and LookupGloss scans slots 1 to count_. Each
 * stored line has lost its first blank-delimited field, and what is left begins with the lookup
 * key. The fixture keeps table and count across loads, so a later load appends.
 */
#include "reader/core/glossary.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/line_source.h"
#include "platform/core/textfile.h"
#include "tests/unit/buffer_end_file.h"
#include "tests/unit/failing_lines.h"
#include "tests/support/scoped_temp_dir.h"

namespace reader {
namespace {

class GlossaryTest : public testing::Test {
 protected:
  void Load(const std::string& content) {
    platform::MemoryLines file(content);
    AppendGlossary(table_, count_, file);
  }

  // Slots 1 ... count_.
  std::vector<std::string> Entries() const { return {table_.begin() + 1, table_.begin() + 1 + count_}; }

  // Returns what follows the key, with its leading blank included.
  std::optional<std::string> Gloss(std::string_view lemma) const { return LookupGloss(table_, count_, lemma); }

  std::vector<std::string> table_;
  std::int32_t count_ = 0;
};

// Lines "G<i> lemma<i> gloss" for i = from ... to.
std::string Lines(int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i) {
    text += "G" + std::to_string(i) + " lemma" + std::to_string(i) + " gloss\n";
  }
  return text;
}

// Everything up to and including the first blank is dropped, and a line without a blank is kept
// whole. What is kept is cut to 255 bytes, even inside a UTF-8 character. An empty file still
// fills one empty slot, and CR, LF and CRLF each end a line.
TEST_F(GlossaryTest, StoresEachLineWithoutItsLeadingField) {
  struct Case {
    std::string name, content;
    std::vector<std::string> entries;
  };
  const std::string long_entry(300, 'g');
  const std::vector<Case> kCases = {
      {"empty file", "", {""}},
      {"several words", "G3056 λόγος word, saying\n", {"λόγος word, saying"}},
      {"no blank", "nothing", {"nothing"}},
      {"lemma alone", "G746 ἀρχή", {"ἀρχή"}},
      {"one blank after lemma", "G746 ἀρχή \n", {"ἀρχή "}},
      {"leading blank", " λόγος word", {"λόγος word"}},
      {"empty last line", "a\n\n", {"a", ""}},
      {"crlf and cr", "G1 a x\r\nG2 b y\rG3 c z", {"a x", "b y", "c z"}},
      {"cut to 255", "G1 " + long_entry, {long_entry.substr(0, 255)}},
      {"cut inside a character", "G1 " + std::string(254, 'a') + "λ", {std::string(254, 'a') + "\xCE"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    table_.clear();
    count_ = 0;
    Load(c.content);
    EXPECT_EQ(table_.size(), static_cast<std::size_t>(kGlossarySlots));
    EXPECT_EQ(Entries(), c.entries);
    EXPECT_EQ(table_[0], "");
  }
}

// A slot's key is the text before its first blank, compared byte for byte, so case and accents
// count, and the lowest matching slot wins. A slot with no blank has no key, so the later "ἀρχή "
// slot answers. A slot that starts with a blank has an empty key, so "leading" is not found.
TEST_F(GlossaryTest, LookupTakesTheLowestSlotWhoseKeyIsTheLemma) {
  Load(
      "G3056 λόγος word, saying\n"
      "G2316 θεός God\n"
      "bare\n"
      "G746 ἀρχή\n"
      "G746 ἀρχή \n"
      "G9  leading\n"
      "G3056 λόγος second entry\n"
      "G1722 ἐν in\n");
  struct Case {
    std::string_view lemma;
    std::optional<std::string> want;
  };
  const std::vector<Case> kCases = {
      {"λόγος", " word, saying"},
      {"θεός", " God"},
      {"ἀρχή", " "},  // the slot without a blank has no key
      {"ἐν", " in"},  // the last filled slot
      {"bare", std::nullopt},
      {"leading", std::nullopt},
      {"λόγος word,", std::nullopt},
      {"λόγ", std::nullopt},  // begins a key without being one
      {"Λόγος", std::nullopt},
      {"λογος", std::nullopt},
      {"G3056", std::nullopt},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.lemma);
    EXPECT_EQ(Gloss(c.lemma), c.want);
  }
}

// The second load continues at slot 4, and lookup still stops at the first load's slots.
TEST_F(GlossaryTest, LoadsAppendAndEarlierEntriesWin) {
  Load("G1 a first\nG2 b first\nG3 c first\n");
  Load("G1 a second\nG2 b second\nG3 c second\n");
  EXPECT_EQ(count_, 6);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"a first", "b first", "c first", "a second", "b second", "c second"}));
  EXPECT_EQ(Gloss("a"), " first");
  EXPECT_EQ(Gloss("c"), " first");
}

// 6000 lines give only 5546 entries, the last of them in the table's last slot. A further load
// adds nothing and raises no error.
TEST_F(GlossaryTest, StopsQuietlyWhenTheTableIsFull) {
  Load(Lines(1, 3000));
  Load(Lines(3001, 6000));
  EXPECT_EQ(count_, kGlossarySlots - 1);
  EXPECT_EQ(table_.size(), static_cast<std::size_t>(kGlossarySlots));
  EXPECT_EQ(table_.back(), "lemma5546 gloss");
  EXPECT_EQ(Gloss("lemma5546"), " gloss");
  EXPECT_EQ(Gloss("lemma5547"), std::nullopt);

  Load(Lines(1, 1));
  EXPECT_EQ(count_, kGlossarySlots - 1);
  EXPECT_EQ(table_.back(), "lemma5546 gloss");
}

// A count of 0 hides whatever the table holds, and an empty table with count 0 finds nothing too.
TEST_F(GlossaryTest, NoEntriesFindNothing) {
  EXPECT_EQ(LookupGloss({}, 0, "λόγος"), std::nullopt);
  table_.assign(kGlossarySlots, "λόγος word");
  EXPECT_EQ(LookupGloss(table_, 0, "λόγος"), std::nullopt);
}

// The third read fails, yet count_ already covers its slot, which is left empty.
TEST_F(GlossaryTest, AReadErrorKeepsTheCountOfTheSlotBeingRead) {
  quadrivo_test::FailingLines file({"G1 a first", "G2 b first"});
  EXPECT_THROW(AppendGlossary(table_, count_, file), platform::EInOutError);
  EXPECT_EQ(count_, 3);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"a first", "b first", ""}));
}

// The first read raises, leaving the table already sized, count_ at 1 and slot 1 empty.
TEST_F(GlossaryTest, AFileThatCannotBeReadFailsAtItsFirstLine) {
  if (access("/proc/self/mem", R_OK) != 0) GTEST_SKIP() << "no /proc/self/mem";
  platform::TextReader file("/proc/self/mem");  // opens, then fails to read
  EXPECT_THROW(AppendGlossary(table_, count_, file), platform::EInOutError);
  EXPECT_EQ(count_, 1);
  EXPECT_EQ(table_.size(), static_cast<std::size_t>(kGlossarySlots));
  EXPECT_EQ(table_[1], "");
}

TEST_F(GlossaryTest, ALineEndingAtTheReadersBufferEndIsStored) {
  const std::string content =
      quadrivo_test::LineAtBufferEnd("G243 ἄλλος another, other, of another kind", "G3056 λόγος word");
  const quadrivo_test::ScopedTempDir dir;
  platform::TextReader file(dir.Write("glossary.txt", content));
  AppendGlossary(table_, count_, file);
  // Each line ends in a newline, so the count equals the number of newlines. The matched line's
  // slot is one more than the newlines before it.
  EXPECT_EQ(count_, std::count(content.begin(), content.end(), '\n'));
  const auto slot = std::count(content.begin(), content.begin() + content.find("G3056"), '\n') + 1;
  EXPECT_EQ(table_[static_cast<std::size_t>(slot)], "λόγος word");
  EXPECT_EQ(Gloss("λόγος"), " word");
}

}  // namespace
}  // namespace reader
