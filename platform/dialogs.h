// Modal message and input boxes.
#pragma once

#include <string>

namespace platform {

// An information box with an empty title, the text as plain text and one OK
// button. Returns when the user closes it.
void ShowMessage(const std::string& text);

// A one-line input box. OK (or Enter) returns the entry as it stands;
// Cancel, Escape or closing the box return `default_text`.
std::string InputBox(const std::string& caption, const std::string& prompt,
                     const std::string& default_text);

}  // namespace platform
