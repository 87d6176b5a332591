/*
 * Sets the application's title and scaling, connects it to the window system with the command-line
 * arguments, then creates the main window before the tool window.
 */
#include "reader/forms/startup.h"

#include "platform/gtk/application.h"
#include "reader/forms/unit1.h"
#include "reader/forms/unit2.h"

namespace reader {

void StartUp(int* argc, char*** argv) {
  platform::TApplication& app = platform::Application();
  app.RequireDerivedFormResource = true;
  app.Title = "Quadrivo";
  app.Scaled = true;
  app.Initialize(argc, argv);
  app.CreateForm(Form1);
  app.CreateForm(Form2);
}

}  // namespace reader
