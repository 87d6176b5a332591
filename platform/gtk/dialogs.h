// Modal message and input boxes.
#pragma once

#include <initializer_list>
#include <string>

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
// buttons in order with `default_response` as the default. The box is never
// larger than its monitor: a word too wide for it breaks at any character,
// and a text too tall for it scrolls inside the box. A text that fits keeps
// the message dialog's own label as it is. The dialog's "text" property holds
// the text either way. Returns the response.
int RunMessageBox(BoxKind kind, const std::string& title, const std::string& text,
                  std::initializer_list<BoxButton> buttons, int default_response);

// A one-line input box. OK (or Enter) returns the entry as it stands;
// Cancel, Escape or closing the box return `default_text`.
std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& default_text);

}  // namespace platform
