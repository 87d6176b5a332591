// Any bytes as "glossary.txt", loaded once or twice into one table, then a
// few lemmas looked up. Input: one flag byte (bit 0: load twice; bit 1: the
// table already holds all but the last 0 to 63 slots, given by bits 2-7, as
// after earlier loads, so that small inputs fill it; with bit 1 clear, bit 2:
// the table has not been given its slots yet), one byte that picks a slot
// whose key is looked up, then the file.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/core/line_source.h"
#include "reader/core/glossary.h"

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
std::optional<std::string> ExpectedGloss(const std::vector<std::string>& entries, std::string_view lemma) {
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
  const uint8_t flags = in.Byte();
  const bool twice = flags & 1;
  const int filled = (flags & 2) ? kLastSlot - (flags >> 2) : 0;
  const bool no_slots = !(flags & 2) && (flags & 4);  // a table not yet given its slots
  const uint8_t pick = in.Byte();
  const std::string_view file_bytes = in.Rest();

  // What the loads must add after the `filled` empty slots: the file's
  // entries in order, once per load, until slot 5546 is filled.
  const std::vector<std::string> lines = fuzz::LinesReadToEnd(file_bytes);
  std::vector<std::string> added;
  for (int load = 0; load < (twice ? 2 : 1); ++load) {
    for (const std::string& l : lines) {
      if (filled + added.size() == static_cast<size_t>(kLastSlot)) break;
      added.push_back(EntryOf(l));
    }
  }

  // The table keeps its slots from run to run and only the slots the last run
  // filled are emptied: rebuilding 5547 slots would be most of the run time.
  static std::vector<std::string> table;
  static std::int32_t last_count = 0;
  if (no_slots) {
    table.clear();
  } else {
    for (std::int32_t i = 1; i <= last_count && i < static_cast<std::int32_t>(table.size()); ++i) table[i].clear();
    if (filled > 0) table.resize(reader::kGlossarySlots);
  }
  std::int32_t count = filled;
  for (int load = 0; load < (twice ? 2 : 1); ++load) {
    platform::MemoryLines file(file_bytes);
    reader::AppendGlossary(table, count, file);
  }
  last_count = count;

  FUZZ_CHECK(table.size() == static_cast<size_t>(reader::kGlossarySlots));
  FUZZ_CHECK(count == filled + static_cast<std::int32_t>(added.size()));
  FUZZ_CHECK(table[0].empty());
  // Slots past the count are never written; the one right after it would
  // show an off-by-one.
  const size_t last_checked = std::min(static_cast<size_t>(count) + 1, table.size() - 1);
  for (size_t i = static_cast<size_t>(filled) + 1; i <= last_checked; ++i) {
    const size_t k = i - static_cast<size_t>(filled) - 1;
    FUZZ_CHECK(table[i] == (k < added.size() ? added[k] : std::string()));
  }

  const std::string_view first = added.empty() ? std::string_view() : std::string_view(added.front());
  const std::string_view last = added.empty() ? std::string_view() : std::string_view(added.back());
  std::vector<std::string> lemmas = {"", "βίβλος", std::string(KeyOf(first)), std::string(KeyOf(last))};
  if (!added.empty()) lemmas.push_back(std::string(KeyOf(added[pick % added.size()])));
  if (const size_t blank = file_bytes.find(' '); blank != std::string_view::npos) {
    lemmas.push_back(fuzz::Sub(file_bytes, blank + 1, pick % 16));  // often no key at all
  }
  for (const std::string& lemma : lemmas) {
    // The `filled` empty slots come first; only the empty lemma is their key.
    const std::optional<std::string> want =
        filled > 0 && lemma.empty() ? std::optional<std::string>("") : ExpectedGloss(added, lemma);
    FUZZ_CHECK(reader::LookupGloss(table, count, lemma) == want);
  }
  return 0;
}
