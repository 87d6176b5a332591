/*
 * Keeps one clipboard object for the program and sets its text as valid UTF-8 on GTK's
 * copy-and-paste clipboard.
 */
#include "platform/gtk/clipboard.h"

#include "platform/core/text.h"
#include "platform/gtk/gtk_ptr.h"

namespace platform {

TClipboard& Clipboard() {
  static TClipboard clipboard;
  return clipboard;
}

void TClipboard::SetAsText(const std::string& text) {
  std::string clean = SanitizeUTF8(text);
  // The length is passed, not -1, so GTK copies exactly the sanitized bytes.
  gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), clean.data(), static_cast<gint>(clean.size()));
}

}  // namespace platform
