// The reader's start-up as main.cpp runs it, with the first-frame probe armed
// once the main window's activation (which restores the book) has finished.
#include <gtk/gtk.h>

#include <cstdio>
#include <exception>

#include "bench/first_frame.h"
#include "platform/gtk/application.h"
#include "reader/forms/startup.h"
#include "reader/forms/unit1.h"

namespace {

// Runs after the window's own focus handler, in which the activation ran.
gboolean AfterFocusIn(GtkWidget*, GdkEventFocus*, gpointer probe) noexcept {
  if (platform::Application().ActiveForm() == reader::Form1) static_cast<bench::FirstFrameProbe*>(probe)->Arm();
  return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
  bench::MarkProcessStart();
  try {
    reader::StartUp(&argc, &argv);
    platform::TApplication& app = platform::Application();
    reader::TForm1& f = *reader::Form1;
    bench::FirstFrameProbe probe({f.Memo1.View(), f.Memo2.View(), f.Memo3.View(), f.Memo4.View()});
    g_signal_connect_after(f.Window(), "focus-in-event", G_CALLBACK(AfterFocusIn), &probe);
    app.Run();
    // The probe ends the process after the first frame; getting here means
    // the window closed before the panes were drawn.
    std::fprintf(stderr, "product_startup: closed before the first frame\n");
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "product_startup: %s\n", e.what());
    return 1;
  }
}
