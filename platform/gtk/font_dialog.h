// The modal font chooser. It opens on its own Font and, when accepted, puts
// the choice there; nothing else in the font changes.
#pragma once

#include <string>

#include "platform/gtk/font.h"

namespace platform {

class TFontDialog {
 public:
  TFont Font;
  int MinFontSize = 0;
  int MaxFontSize = 0;
  std::string Title = "Select a font";

  // True when the user accepted.
  bool Execute();
};

}  // namespace platform
