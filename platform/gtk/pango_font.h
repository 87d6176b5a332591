// A TFont as Pango describes it. Only included by platform sources.
#pragma once

#include "platform/gtk/font.h"
#include "platform/gtk/gtk_ptr.h"

namespace platform {

// The size a description carries: the pixel height that a pane draws with,
// or the whole points that the font chooser shows.
enum class FontSizeIn { kPixels, kPoints };

// The toolkit's default font with the font's family (unless it is "default"
// or empty), its size (unless it is 0), its weight and its slant.
FontDescriptionPtr PangoFontOf(const TFont& font, FontSizeIn size);

}  // namespace platform
