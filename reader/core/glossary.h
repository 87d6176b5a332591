// The lemma glossary: a fixed table of slots filled from slot 1 on, one line of
// "glossary.txt" a slot, appended at every load.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class LineSource;
}

namespace reader {

inline constexpr int kGlossarySlots = 5547;  // slots 0 ... 5546; 0 is never filled
inline constexpr std::size_t kGlossaryEntryBytes = 255;

// Appends the lines of a source after slot `count`, giving the table its
// slots first when it has none. Each stored entry is the line without its
// leading field and first blank, cut to 255 bytes. Lines that no longer fit
// after slot 5546 are not stored and end the load without an error. A read
// error propagates; `count` then already counts the slot being read.
void AppendGlossary(std::vector<std::string>& table, std::int32_t& count, platform::LineSource& file);

// The gloss (from the slot's first blank on) of the lowest slot whose key (the
// text before its first blank) equals lemma byte for byte; nullopt when no key
// equals it or the table has no entries.
std::optional<std::string> LookupGloss(const std::vector<std::string>& table, std::int32_t count,
                                       std::string_view lemma);

}  // namespace reader
