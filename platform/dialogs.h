// Modal message and input boxes.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

// An information box with an empty title, the text as plain text and one OK
// button. Returns when the user closes it.
void ShowMessage(const std::string& text);

enum class BoxKind { kInformation, kError };

struct BoxButton {
  const char* label;  // a stock id or a mnemonic label
  int response;
};

// The message box behind ShowMessage and the uncaught-error box: modal over
// the main window, the text shown as plain text with its line breaks, the
// buttons in order with `default_response` as the default. A text too tall
// for the screen scrolls inside a box that fits on it; the dialog's "text"
// property holds the text either way. Returns the response.
int RunMessageBox(BoxKind kind, const std::string& title, const std::string& text,
                  std::initializer_list<BoxButton> buttons, int default_response);

// The number of lines a text breaks into at its line ends (LF, CR LF and a
// lone CR each end one line): at least 1.
inline std::size_t LineCount(std::string_view text) {
  std::size_t lines = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++lines;
  }
  return lines;
}

// A one-line input box. OK (or Enter) returns the entry as it stands;
// Cancel, Escape or closing the box return `default_text`.
std::string InputBox(const std::string& caption, const std::string& prompt,
                     const std::string& default_text);

}  // namespace platform
