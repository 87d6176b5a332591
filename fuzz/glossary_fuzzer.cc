// Any bytes as "glossary.txt", loaded once or twice into one table, then a
// few lemmas looked up. Input: one flag byte (bit 0: load twice), one byte
// that picks a slot whose key is looked up, then the file.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/textfile.h"
#include "reader/glossary.h"

namespace {

constexpr int kLastSlot = reader::kGlossarySlots - 1;

// The stored entry of a line: without its leading field and first blank.
std::string EntryOf(const std::string& line) {
  const size_t blank = line.find(' ');
  return fuzz::Sub(line, blank == std::string::npos ? 0 : blank + 1, reader::kGlossaryEntryBytes);
}

std::string_view KeyOf(std::string_view slot) {
  const size_t blank = slot.find(' ');
  return blank == std::string_view::npos ? std::string_view() : slot.substr(0, blank);
}

// The gloss of the lowest slot whose key is the lemma.
std::optional<std::string> ExpectedGloss(const std::vector<std::string>& entries,
                                         std::string_view lemma) {
  for (const std::string& e : entries) {
    if (KeyOf(e) != lemma) continue;
    const size_t blank = e.find(' ');
    return blank == std::string::npos ? e : e.substr(blank);
  }
  return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Cursor in(fuzz::AsText(data, size));
  const bool twice = in.Byte() & 1;
  const uint8_t pick = in.Byte();
  const std::string_view file_bytes = in.Rest();
  const std::string path = fuzz::ScratchDir::Get().Write("glossary.txt", file_bytes);

  // What the table must hold: the file's entries in order, once per load,
  // until slot 5546 is filled.
  const std::vector<std::string> lines = fuzz::LinesReadToEnd(file_bytes);
  static std::vector<std::string> entries;  // reused, like the table below
  entries.clear();
  for (int load = 0; load < (twice ? 2 : 1); ++load) {
    for (const std::string& l : lines) {
      if (entries.size() == static_cast<size_t>(kLastSlot)) break;
      entries.push_back(EntryOf(l));
    }
  }

  // Emptied, not rebuilt, at each run: a fresh table would make every run
  // map and clear its slots anew, which is most of the run time.
  static std::vector<std::string> table;
  table.clear();
  std::int32_t count = 0;
  for (int load = 0; load < (twice ? 2 : 1); ++load) {
    platform::TextReader file(path);
    reader::AppendGlossary(table, count, file);
    file.Close();
  }

  FUZZ_CHECK(table.size() == static_cast<size_t>(reader::kGlossarySlots));
  FUZZ_CHECK(count == static_cast<std::int32_t>(entries.size()));
  FUZZ_CHECK(table[0].empty());
  for (size_t i = 1; i < table.size(); ++i) {
    FUZZ_CHECK(table[i] == (i <= entries.size() ? entries[i - 1] : std::string()));
  }

  std::vector<std::string> lemmas = {"", "βίβλος", std::string(KeyOf(entries.front())),
                                     std::string(KeyOf(entries.back())),
                                     std::string(KeyOf(entries[pick % entries.size()]))};
  if (const size_t blank = file_bytes.find(' '); blank != std::string_view::npos) {
    lemmas.push_back(fuzz::Sub(file_bytes, blank + 1, pick % 16));  // often no key at all
  }
  for (const std::string& lemma : lemmas) {
    FUZZ_CHECK(reader::LookupGloss(table, count, lemma) == ExpectedGloss(entries, lemma));
  }
  return 0;
}
