// The auxiliary tool window: built hidden after the main window, never shown.
#include <gtest/gtest.h>

#include "platform/gtk/application.h"
#include "reader/forms/unit2.h"
#include "tests/gui/gui_support.h"

namespace quadrivo_test {
namespace {

using reader::Form2;

// The tool window's design values are read back after StartReader; KeepRunningFor gives the main
// loop time, so any pending show would by then have mapped the window.
TEST(ToolWindow, IsBuiltFromItsDesignAndStaysHidden) {
  WorkDir dir;
  StartReader();
  ASSERT_NE(Form2, nullptr);
  EXPECT_NE(platform::Application().MainForm(), Form2);
  EXPECT_EQ(Form2->Caption(), "Form2");
  EXPECT_EQ(Form2->Left(), 407);
  EXPECT_EQ(Form2->Top(), 1177);
  EXPECT_EQ(Form2->Width(), 566);
  EXPECT_EQ(Form2->Height(), 749);
  EXPECT_EQ(gtk_window_get_type_hint(GTK_WINDOW(Form2->Window())), GDK_WINDOW_TYPE_HINT_UTILITY);
  EXPECT_EQ(Form2->Memo1.Left(), 6);
  EXPECT_EQ(Form2->Memo1.Top(), 7);
  EXPECT_EQ(Form2->Memo1.Width(), 288);
  EXPECT_EQ(Form2->Memo1.Height(), 634);
  EXPECT_TRUE(gtk_text_view_get_editable(GTK_TEXT_VIEW(Form2->Memo1.View())));
  KeepRunningFor(100);
  EXPECT_FALSE(Form2->Visible());
  EXPECT_FALSE(gtk_widget_get_mapped(Form2->Window()));
  // Hidden, so its memo never followed a size change.
  EXPECT_EQ(Form2->Memo1.Width(), 288);
}

// The handlers are called directly on the hidden window: FormActivate moves it to 300,150 and sets
// the height to 600, leaving the width at 566; FormResize then fits the memo to 566 - 10 = 556 by
// 600 - 10 = 590 and keeps its offset of 6,7.
TEST(ToolWindow, HandlersMoveTheWindowAndFitTheMemo) {
  WorkDir dir;
  StartReader();
  Form2->FormActivate();
  EXPECT_EQ(Form2->Left(), 300);
  EXPECT_EQ(Form2->Top(), 150);
  EXPECT_EQ(Form2->Height(), 600);
  EXPECT_EQ(Form2->Width(), 566);
  Form2->FormResize();
  EXPECT_EQ(Form2->Memo1.Width(), 556);
  EXPECT_EQ(Form2->Memo1.Height(), 590);
  EXPECT_EQ(Form2->Memo1.Left(), 6);
  EXPECT_EQ(Form2->Memo1.Top(), 7);
  EXPECT_FALSE(Form2->Visible());
}

}  // namespace
}  // namespace quadrivo_test
