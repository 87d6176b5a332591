#include "reader/core/layout.h"

#include <cmath>

namespace reader {

// nearbyint under the default rounding mode rounds halves to even
// (289.5 -> 290, 288.5 -> 288), which is the layout's rule.
int PaneWidthFor(int window_width) { return static_cast<int>(std::nearbyint(window_width * 0.25)) - 13; }

int PaneHeightFor(int window_height) { return window_height - 50; }

}  // namespace reader
