// The main window's activation comes once a run, when the window first takes
// the focus, whether or not a window manager hands the focus out. The suite
// also runs under an X server without one (tests/gui/CMakeLists.txt).
#include <gtest/gtest.h>

#include "platform/gtk/application.h"
#include "reader/forms/unit1.h"
#include "tests/gui/gui_support.h"
#include "tests/support/settings_sample.h"

namespace quadrivo_test {
namespace {

TEST(Activation, ComesOnceWithOrWithoutAWindowManager) {
  WorkDir dir("book");
  dir.Write("quadrivo.ini", SettingsText(MovedMatthewSettings()));
  reader::TForm1& f = StartReader();
  ASSERT_EQ(platform::Application().ActiveForm(), &f);
  // Each activation restores the settings and appends the glossary again.
  KeepRunningFor(300);
  EXPECT_EQ(reader::GlossaryCount, 17);
  EXPECT_EQ(f.Memo3.SelStart(), 9);
  EXPECT_TRUE(gtk_window_has_toplevel_focus(GTK_WINDOW(f.Window())));
}

}  // namespace
}  // namespace quadrivo_test
