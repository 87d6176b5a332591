/*
 * Holds the single TApplication, which takes the screen's pixels per inch, owns every adopted form
 * and runs the GTK main loop. The first adopted form becomes the main form that Run shows, and
 * Terminate either stops the loop or keeps Run from starting it. HandleUncaughtError turns an
 * exception into a message for ShowException's OK/Abort box.
 */
#include "platform/gtk/application.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/errors.h"
#include "platform/core/uncaught_error.h"
#include "platform/gtk/dialogs.h"
#include "platform/gtk/form.h"
#include "platform/gtk/gtk_ptr.h"
#include "platform/gtk/guard.h"

namespace platform {

TApplication& Application() {
  static TApplication app;
  return app;
}

static_assert(kErrorBoxOK == GTK_RESPONSE_OK);

void HandleUncaughtError(std::exception_ptr error) noexcept {
  std::string message;
  try {
    try {
      std::rethrow_exception(error);
    } catch (const Exception& e) {
      message = e.Message();
    } catch (const std::exception& e) {
      message = e.what();
    } catch (...) {
      message = "Unknown error";
    }
  } catch (...) {
    // Not even the message could be built; the box still shows.
  }
  Application().ShowException(message);
}

void TApplication::Initialize(int* argc, char*** argv) {
  gtk_init(argc, argv);
  GdkScreen* screen = gdk_screen_get_default();
  double dpi = gdk_screen_get_resolution(screen);
  if (dpi <= 0 && gdk_screen_get_width_mm(screen) > 0)
    dpi = gdk_screen_get_width(screen) * 25.4 / gdk_screen_get_width_mm(screen);
  if (dpi > 0) ppi_ = static_cast<int>(std::lround(dpi));
}

int TApplication::Scale(int design_value) const {
  // Example: at 120 ppi, a design value of 100 becomes 125.
  if (!Scaled || ppi_ == 96) return design_value;
  return static_cast<int>(std::lround(static_cast<double>(design_value) * ppi_ / 96));
}

void TApplication::AdoptForm(std::unique_ptr<TForm> form) {
  TForm* raw = form.get();
  forms_.push_back(std::move(form));
  if (!main_form_) {
    main_form_ = raw;
    gtk_widget_realize(raw->Window());  // the main window exists at once, hidden
  }
  // Loaded runs only after the form is owned here, and after the main window is realized.
  raw->Loaded();
}

void TApplication::Run() {
  if (main_form_ && !terminated_) {
    main_form_->Show();
    gtk_main();
  }
}

void TApplication::Terminate() {
  terminated_ = true;
  // gtk_main_quit is called only inside a running loop; the flag alone stops a later Run.
  if (gtk_main_level() > 0) gtk_main_quit();
}

void TApplication::ProcessMessages() {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

void TApplication::DestroyForms() {
  active_form_ = nullptr;
  main_form_ = nullptr;
  // Every form receives Destroying before any form is freed. The forms are then freed in reverse
  // order, last adopted first.
  for (auto& form : forms_) form->Destroying();
  while (!forms_.empty()) forms_.pop_back();
}

void TApplication::FormFocused(TForm* form) {
  if (active_form_ == form) return;
  active_form_ = form;
  if (form->OnActivate) form->OnActivate();
}

void TApplication::ShowException(const std::string& message) noexcept {
  try {
    const int response = RunMessageBox(BoxKind::kError, Title, UncaughtErrorText(message),
                                       {{GTK_STOCK_OK, kErrorBoxOK}, {"_Abort", kErrorBoxAbort}}, kErrorBoxOK);
    if (response == kErrorBoxAbort) {
      // Ending from inside a handler: the windows go with the process rather
      // than being torn down under the running event loop.
      for (auto& form : forms_) form.release();
      std::fflush(stdout);
      std::exit(0);
    }
  } catch (...) {
    // The box is the last resort; there is nowhere further to report to.
  }
}

}  // namespace platform
