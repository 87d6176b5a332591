// Start-up: the application, the main window, the hidden tool window, the
// event loop, and the end.
#include <cstdio>
#include <exception>
#include <string>

#include "platform/core/errors.h"
#include "platform/core/standard_streams.h"
#include "platform/gtk/application.h"
#include "reader/forms/startup.h"
#include "reader/forms/unit1.h"

int main(int argc, char** argv) {
  // Before GTK opens the X connection, which would otherwise take a closed
  // standard output's number and receive the bell.
  platform::FillClosedStandardDescriptors();
  try {
    reader::StartUp(&argc, &argv);
    platform::TApplication& app = platform::Application();
    app.Run();
    reader::Glossary.clear();
    app.DestroyForms();
    return 0;
  } catch (const platform::Exception& e) {
    // The whole message: what() would end at a NUL in it.
    const std::string& message = e.Message();
    std::fprintf(stderr, "quadrivo: ");
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fprintf(stderr, "\n");
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quadrivo: %s\n", e.what());
    return 1;
  }
}
