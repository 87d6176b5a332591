// Decoding of a pane file's bytes into the text a pane shows.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// A UTF-8 byte-order mark is dropped; a UTF-16 LE or BE mark makes the rest
// read as UTF-16 (unpaired surrogates and an odd last byte become U+FFFD);
// otherwise the bytes are taken as UTF-8. Line ends are kept as they are. The
// result is valid UTF-8 without NUL (see SanitizeUTF8).
std::string DecodePaneText(std::string_view bytes);

// The file's decoded text; raises EInOutError when it cannot be opened or read.
std::string LoadPaneFile(const std::string& path);

}  // namespace platform
