/*
 * Fills a table of glossary lines from a text reader and looks a lemma up in it. The table is
 * 1-based and slot 0 is never filled. The count, passed by reference, holds the last filled slot
 * across calls, so a later append continues after earlier entries.
 */
#include "reader/glossary.h"

#include <algorithm>

#include "platform/textfile.h"

namespace reader {

void AppendGlossary(std::vector<std::string>& table, std::int32_t& count,
                    platform::TextReader& file) {
  // The table only grows to kGlossarySlots and is never shrunk.
  if (table.size() < static_cast<std::size_t>(kGlossarySlots)) table.resize(kGlossarySlots);
  // A line is read even when the file is already at its end.
  do {
    // The last slot filled is kGlossarySlots - 1; once there, the rest of the file is left unread.
    if (count >= kGlossarySlots - 1) return;  // the table is full for this run
    ++count;
    const std::string line = file.ReadLine();
    const std::size_t blank = line.find(' ');
    // Drops everything up to and including the first blank, so "12 logos word" stores "logos
    // word", cut to kGlossaryEntryBytes bytes.
    const std::size_t from = blank == std::string::npos ? 0 : blank + 1;
    table[static_cast<std::size_t>(count)] = line.substr(from, kGlossaryEntryBytes);
  } while (!file.Eof());
}

std::optional<std::string> LookupGloss(const std::vector<std::string>& table,
                                       std::int32_t count, std::string_view lemma) {
  if (count <= 0 || table.empty()) return std::nullopt;
  // Clamps the count to the table, so a count above its size reads no slot past the end.
  const std::size_t last = std::min(static_cast<std::size_t>(count), table.size() - 1);
  for (std::size_t i = 1; i <= last; ++i) {
    const std::string_view slot = table[i];
    const std::size_t blank = slot.find(' ');
    // A slot with no blank gets an empty key, which matches only an empty lemma.
    const std::string_view key = blank == std::string_view::npos ? slot.substr(0, 0)
                                                                 : slot.substr(0, blank);
    if (key == lemma) {
      // The gloss keeps its leading blank, so slot "logos word" gives " word" for lemma "logos".
      return std::string(blank == std::string_view::npos ? slot : slot.substr(blank));
    }
  }
  return std::nullopt;
}

}  // namespace reader
