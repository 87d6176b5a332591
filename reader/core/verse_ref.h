// Finding the verse reference that stands before a word of the Greek pane.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace reader {

// `text` is the pane's whole text, `sel_start` the word's selection start in
// code points. Walks back to the nearest ":" before the word, back from it to a
// line feed or blank (b) or the start of the text, and forward from b to a
// blank or tab (e); returns the characters b .. e-1 trimmed. nullopt when no
// colon stands before the word or no blank or tab ends the reference.
std::optional<std::string> FindVerseReference(std::string_view text, int sel_start);

// Chapter (the bytes before the first colon) and verse (the bytes after it)
// as integers; raises EConvertError.
std::pair<int, int> ParseVerseReference(std::string_view ref);

}  // namespace reader
