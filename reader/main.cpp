// Start-up: the application, the main window, the hidden tool window, the
// event loop, and the end.
#include <cstdio>
#include <exception>

#include "platform/application.h"
#include "reader/unit1.h"
#include "reader/unit2.h"

int main(int argc, char** argv) {
  try {
    platform::TApplication& app = platform::Application();
    app.RequireDerivedFormResource = true;
    app.Title = "Quadrivo";
    app.Scaled = true;
    app.Initialize(&argc, &argv);
    app.CreateForm(reader::Form1);
    app.CreateForm(reader::Form2);
    app.Run();
    reader::Glossary.clear();
    app.DestroyForms();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quadrivo: %s\n", e.what());
    return 1;
  }
}
