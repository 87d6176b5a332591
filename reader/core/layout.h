// Arithmetic of the four-pane layout. The results may be negative; the pane
// widgets hold a negative request as 0.
#pragma once

namespace reader {

// A quarter of the window's outer width, rounded half to even, less 13.
int PaneWidthFor(int window_width);

// The window's outer height less 50.
int PaneHeightFor(int window_height);

}  // namespace reader
