#include "reader/core/glossary.h"

#include <algorithm>

#include "platform/core/line_source.h"

namespace reader {

void AppendGlossary(std::vector<std::string>& table, std::int32_t& count, platform::LineSource& file) {
  if (table.size() < static_cast<std::size_t>(kGlossarySlots)) table.resize(kGlossarySlots);
  do {
    if (count >= kGlossarySlots - 1) return;  // the table is full for this run
    ++count;
    const std::string_view line = file.ReadLine();
    const std::size_t blank = line.find(' ');
    const std::size_t from = blank == std::string_view::npos ? 0 : blank + 1;
    table[static_cast<std::size_t>(count)] = line.substr(from, kGlossaryEntryBytes);
  } while (!file.Eof());
}

std::optional<std::string> LookupGloss(const std::vector<std::string>& table, std::int32_t count,
                                       std::string_view lemma) {
  if (count <= 0 || table.empty()) return std::nullopt;
  // A key is the text before a slot's first blank, so it holds no blank; a
  // slot without one has the empty key and is its own gloss.
  if (lemma.find(' ') != std::string_view::npos) return std::nullopt;
  const std::size_t n = lemma.size();
  const std::size_t last = std::min(static_cast<std::size_t>(count), table.size() - 1);
  for (std::size_t i = 1; i <= last; ++i) {
    const std::string_view slot = table[i];
    if (n > 0) {
      if (slot.size() > n && slot[n] == ' ' && slot.starts_with(lemma)) return std::string(slot.substr(n));
    } else if (const std::size_t blank = slot.find(' '); blank == 0 || blank == std::string_view::npos) {
      return std::string(slot);
    }
  }
  return std::nullopt;
}

}  // namespace reader
