// The headless paths over full-size files, each beside the least that the
// same result costs.
//   core_bench --dir=WORKDIR --pane=FILE [benchmark flags]
// WORKDIR holds Luke in the catalogue's layout and glossary.txt; FILE is the
// largest pane text to search.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/ratio_report.h"
#include "platform/core/pane_text.h"
#include "platform/core/text.h"
#include "platform/core/textfile.h"
#include "reader/core/glossary.h"
#include "reader/core/morph.h"

namespace {

std::string g_dir, g_pane;

std::string MorphFile() { return g_dir + "/sblgnt_2010/63-Lk-morphgnt.txt"; }
std::string GlossaryFile() { return g_dir + "/glossary.txt"; }

// The whole file in one read() of its size.
std::string ReadInOne(const std::string& path) {
  // O_CLOEXEC keeps the descriptor out of any child process; a failed open throws before the guard
  // exists, so there is nothing to close.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + path);
  // Closes the descriptor on every way out of the function, the throws for a failed stat or a
  // short read included.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st;
  if (::fstat(fd, &st) != 0) throw std::runtime_error("cannot stat " + path);
  // The string is sized from st_size first, and the single read() must fill it exactly: any other
  // count, -1 included, throws, so a caller never gets a partly filled buffer.
  std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
  if (::read(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    throw std::runtime_error("short read of " + path);
  return bytes;
}

// The last word of the book as a double-click gives it: its verse and the
// word without punctuation (the MorphGNT's second text field).
struct LastWord {
  int chapter = 0, verse = 0;
  std::string verse_key;  // "\nBBCCVV ", how the verse's lines begin
  std::string word;
  std::string line;
};

LastWord FindLastWord() {
  const std::string bytes = ReadInOne(MorphFile());
  // The last non-empty line is taken, trailing CR and LF skipped; its chapter sits in bytes 2-3,
  // its verse in 4-5 and its seven-byte key in 0-6.
  std::size_t end = bytes.find_last_not_of("\r\n");
  if (end == std::string::npos) throw std::runtime_error("empty MorphGNT file");
  std::size_t begin = bytes.find_last_of('\n', end);
  begin = begin == std::string::npos ? 0 : begin + 1;
  LastWord w;
  w.line = bytes.substr(begin, end + 1 - begin);
  w.chapter = platform::StrToInt(w.line.substr(2, 2));
  w.verse = platform::StrToInt(w.line.substr(4, 2));
  w.verse_key = std::string("\n").append(w.line, 0, 7);
  // Key (7 bytes), part of speech (2), a blank, code (8) and a blank put the printed word at byte
  // 19, and the blank after it opens the bare word. For "032448 RA ----NSM- ὁ. ὁ ὁ ὁ" the word is
  // "ὁ".
  const std::size_t field2 = w.line.find(' ', 19) + 1;
  w.word = w.line.substr(field2, w.line.find(' ', field2) - field2);
  return w;
}

const LastWord& Last() {
  // Built on the first call only, which main() makes before any benchmark, so a bad file fails
  // there and not inside a timed loop; later calls share this one object.
  static const LastWord w = FindLastWord();
  return w;
}

void BM_Parse_Product(benchmark::State& state) {
  const LastWord& w = Last();
  for (auto _ : state) {
    // The reader is opened and closed inside the loop, so the product pays for opening the file as
    // the floor pays for its ReadInOne.
    platform::TextReader file(MorphFile());
    std::optional<std::string> line = reader::FindMorphLine(file, w.chapter, w.verse, w.word);
    file.Close();
    if (!line) state.SkipWithError("the last word was not found");
    benchmark::DoNotOptimize(line);
  }
}
BENCHMARK(BM_Parse_Product)->Unit(benchmark::kMillisecond);

void BM_Parse_Floor(benchmark::State& state) {
  const LastWord& w = Last();
  for (auto _ : state) {
    const std::string bytes = ReadInOne(MorphFile());
    // The floor reads the file whole, searches for the verse's first line and searches on from
    // there for the word, which the verse's last line holds.
    const std::size_t verse = bytes.find(w.verse_key);
    const std::size_t at = bytes.find(w.word, verse);
    if (verse == std::string::npos || at == std::string::npos) state.SkipWithError("the last word was not found");
    benchmark::DoNotOptimize(at);
  }
}
BENCHMARK(BM_Parse_Floor)->Unit(benchmark::kMillisecond);

void BM_GlossaryLoad_Product(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::string> table;
    std::int32_t count = 0;
    platform::TextReader file(GlossaryFile());
    reader::AppendGlossary(table, count, file);
    file.Close();
    benchmark::DoNotOptimize(table.data());
  }
}
BENCHMARK(BM_GlossaryLoad_Product)->Unit(benchmark::kMillisecond);

// The same table from one read: each line's entry cut out of the bytes.
void BM_GlossaryLoad_Floor(benchmark::State& state) {
  for (auto _ : state) {
    const std::string bytes = ReadInOne(GlossaryFile());
    std::vector<std::string> table(reader::kGlossarySlots);
    // Slot 0 stays empty and lines fill slots 1, 2, ... in file order until the table is full; the
    // number before a line's first blank is dropped, not used as the index.
    std::size_t slot = 1;
    for (std::size_t at = 0; at < bytes.size() && slot < table.size(); ++slot) {
      std::size_t end = bytes.find('\n', at);
      if (end == std::string::npos) end = bytes.size();
      std::size_t from = bytes.find(' ', at);
      // A line with no blank is kept whole, and every entry is cut at kGlossaryEntryBytes. For "12
      // ὁ the" from lands past the blank and the entry is "ὁ the".
      from = from < end ? from + 1 : at;
      table[slot].assign(bytes, from, std::min(end - from, reader::kGlossaryEntryBytes));
      at = end + 1;
    }
    benchmark::DoNotOptimize(table.data());
  }
}
BENCHMARK(BM_GlossaryLoad_Floor)->Unit(benchmark::kMillisecond);

// A reference near the end of the pane: the first blank- or tab-delimited
// token with a colon on its last line that has one.
std::string NeedleNearEnd(const std::string& text) {
  // end is one past the line being searched, at its newline or at the text's end; if the text ends
  // in a newline, the first line searched is the empty one after it.
  std::size_t end = text.size();
  while (end > 0) {
    std::size_t begin = text.rfind('\n', end - 1);
    begin = begin == std::string::npos ? 0 : begin + 1;
    const std::string line = text.substr(begin, end - begin);
    for (std::size_t t = 0; t < line.size();) {
      // Tokens end at a blank, a tab or the line's end; an empty token between two separators has
      // no colon and is passed over. In "Ac 28:31\tx" the result is "28:31".
      const std::size_t stop = std::min(line.find_first_of(" \t", t), line.size());
      const std::string token = line.substr(t, stop - t);
      if (token.find(':') != std::string::npos) return token;
      t = stop + 1;
    }
    // Moving end to begin - 1 puts it on the previous line's newline; once the first line has been
    // searched end becomes 0, the loop stops and the throw follows.
    end = begin > 0 ? begin - 1 : 0;
  }
  throw std::runtime_error("no reference in " + g_pane);
}

struct PaneFixture {
  // text is declared before needle, and members are initialised in declaration order, so needle is
  // computed from the loaded text.
  std::string text = platform::LoadPaneFile(g_pane);
  std::string needle = NeedleNearEnd(text);
};

const PaneFixture& Pane() {
  static const PaneFixture p;
  return p;
}

void BM_Find_Product(benchmark::State& state) {
  const PaneFixture& p = Pane();
  for (auto _ : state) benchmark::DoNotOptimize(platform::UTF8Pos(p.needle, p.text, 1));
}
BENCHMARK(BM_Find_Product)->Unit(benchmark::kMillisecond);

// The least Find needs: the byte search, then the characters before the match.
void BM_Find_Floor(benchmark::State& state) {
  const PaneFixture& p = Pane();
  for (auto _ : state) {
    const std::size_t at = p.text.find(p.needle);
    int chars = 0;
    // Bytes that are not UTF-8 continuation bytes (10xxxxxx) are counted, turning the byte offset
    // into a character count: α is CE B1, and B1 & C0 is 80, so its two bytes count once.
    for (std::size_t i = 0; i < at; ++i) chars += (static_cast<unsigned char>(p.text[i]) & 0xC0) != 0x80;
    benchmark::DoNotOptimize(chars);
  }
}
BENCHMARK(BM_Find_Floor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  g_dir = bench::TakeFlag(argc, argv, "dir");
  g_pane = bench::TakeFlag(argc, argv, "pane");
  // Both flags are required; if either is empty the usage is printed and the exit status is 2.
  if (g_dir.empty() || g_pane.empty()) {
    std::fprintf(stderr, "usage: %s --dir=WORKDIR --pane=FILE [benchmark flags]\n", argv[0]);
    return 2;
  }
  try {
    // Both fixtures are built here, before any timing, so a missing file or a pane without a
    // reference ends with a message and status 1.
    const LastWord& w = Last();
    const PaneFixture& p = Pane();
    std::printf("Parse: last word \"%s\" of %d:%d in %s\n", w.word.c_str(), w.chapter, w.verse, MorphFile().c_str());
    std::printf("Find: \"%s\" at character %d of %s (%zu bytes)\n\n", p.needle.c_str(),
                platform::UTF8Pos(p.needle, p.text, 1), g_pane.c_str(), p.text.size());
    std::fflush(stdout);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "core_bench: %s\n", e.what());
    return 1;
  }
  // Each row pairs a product benchmark with its floor under a title.
  return bench::RunAndCompare(argc, argv,
                              {
                                  {"Parse of the last word (full scan)", "BM_Parse_Product", "BM_Parse_Floor", 2.0},
                                  {"Glossary load", "BM_GlossaryLoad_Product", "BM_GlossaryLoad_Floor", 0},
                                  {"Find near the end of the largest pane", "BM_Find_Product", "BM_Find_Floor", 0},
                              });
}
