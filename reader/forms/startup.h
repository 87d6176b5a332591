// Start-up up to the event loop: the application with its title and scaling,
// connected to the window system, then the main window and the tool window.
#pragma once

namespace reader {

void StartUp(int* argc, char*** argv);

}  // namespace reader
