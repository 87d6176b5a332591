// The ordinary copy-and-paste clipboard (not the primary selection).
#pragma once

#include <string>

namespace platform {

class TClipboard {
 public:
  // Replaces the whole clipboard content by `text`, as plain text.
  void SetAsText(const std::string& text);
};

TClipboard& Clipboard();

}  // namespace platform
