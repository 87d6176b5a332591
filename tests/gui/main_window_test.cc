// The main window as start-up builds it: design, layout, menus, the hidden
// tool window and the uncaught-error box.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/core/text.h"
#include "platform/gtk/application.h"
#include "reader/forms/unit1.h"
#include "reader/forms/unit2.h"
#include "tests/gui/child_work_dir.h"
#include "tests/gui/gui_support.h"

namespace quadrivo_test {
namespace {

using reader::Form1;
using reader::Form2;

// Reads the form straight after CreateForm, before the event loop runs, so the values are the
// design ones. The 1158-wide resize case below lays the panes out at 297 and 871 instead of 296
// and 872.
TEST(MainWindow, DesignBoundsHoldUntilTheFirstResize) {
  platform::TApplication& app = platform::Application();
  app.Scaled = true;
  app.Initialize(nullptr, nullptr);
  app.CreateForm(Form1);
  EXPECT_EQ(Form1->Caption(), "Quadrivo");
  EXPECT_EQ(Form1->Width(), 1158);
  EXPECT_EQ(Form1->Height(), 599);
  EXPECT_EQ(Form1->ClientWidth(), 1158);
  EXPECT_EQ(Form1->ClientHeight(), 570);
  const std::array<int, 4> lefts{10, 296, 584, 872};
  const std::array<const char*, 4> hints{"Nouvelle édition de Genève, Nouveau Testament, 1997",
                                         "2016 ESV New Testament", "2010 SBL Greek New Testament",
                                         "SBL Greek NT varient manuscript readings"};
  auto panes = Panes(*Form1);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(panes[i]->Left(), lefts[i]);
    EXPECT_EQ(panes[i]->Top(), 0);
    EXPECT_EQ(panes[i]->Width(), 277);
    EXPECT_EQ(panes[i]->Height(), 561);
    EXPECT_EQ(panes[i]->TabOrder(), i);
    EXPECT_EQ(panes[i]->Font().Name(), "Noto Sans Light");
    EXPECT_EQ(panes[i]->Font().Height(), -16);
    EXPECT_EQ(panes[i]->Font().Size(), 12);
    EXPECT_EQ(panes[i]->Font().Color(), platform::clBlack);
    EXPECT_FALSE(gtk_text_view_get_editable(GTK_TEXT_VIEW(panes[i]->View())));
    gchar* tip = gtk_widget_get_tooltip_text(panes[i]->View());
    EXPECT_STREQ(tip, hints[i]);
    g_free(tip);
    GtkPolicyType h, v;
    // Panes never scroll sideways and show a vertical scrollbar only when it is needed.
    gtk_scrolled_window_get_policy(GTK_SCROLLED_WINDOW(panes[i]->Frame()), &h, &v);
    EXPECT_EQ(h, GTK_POLICY_NEVER);
    EXPECT_EQ(v, GTK_POLICY_AUTOMATIC);
  }
}

// Labels of a menu shell's items, as GTK shows them (mnemonic form).
std::vector<std::string> Labels(GtkWidget* shell) {
  std::vector<std::string> out;
  GList* children = gtk_container_get_children(GTK_CONTAINER(shell));
  for (GList* l = children; l; l = l->next) {
    // Each item's child must be a GtkLabel. gtk_label_get_label returns the text with its mnemonic
    // underscores, hence "_Files" rather than "Files".
    GtkWidget* label = gtk_bin_get_child(GTK_BIN(l->data));
    out.push_back(gtk_label_get_label(GTK_LABEL(label)));
  }
  g_list_free(children);
  return out;
}

// Gives null for an item that has no submenu.
GtkWidget* Submenu(platform::TMenuItem& item) { return gtk_menu_item_get_submenu(GTK_MENU_ITEM(item.Widget())); }

TEST(MainWindow, MenuTreeHasEveryCaptionInMenuOrder) {
  reader::TForm1& f = StartReader();
  using testing::ElementsAre;
  // The menu bar is found as the parent of the first top-level item's widget.
  EXPECT_THAT(Labels(gtk_widget_get_parent(f.MenuItem1.Widget())), ElementsAre("_Files", "_Edit", "_Help", "_Parsing"));
  EXPECT_THAT(Labels(Submenu(f.MenuItem1)), ElementsAre("_Open", "_Quit"));
  EXPECT_THAT(Labels(Submenu(f.MenuItem2)),
              ElementsAre("Matthew", "Mark", "Luke", "John", "Acts", "Romans", "1 Corinthians", "2 Corinthians",
                          "Galatians", "Ephesians", "Philippians", "Colossians", "1 Thessalonians", "2 Thessalonians",
                          "1 Timothy", "2 Timothy", "Titus", "Philemon", "Hebrews", "James", "1 Peter", "2 Peter",
                          "1 John", "2 John", "3 John", "Jude", "Revelation"));
  EXPECT_THAT(Labels(Submenu(f.MenuItem4)), ElementsAre("_Find", "Fo_nt"));
  EXPECT_THAT(Labels(Submenu(f.MenuItem5)), ElementsAre("_About", "_Help"));
  EXPECT_THAT(Labels(Submenu(f.MenuItem11)), ElementsAre("Co_des", "Co_ncordance", "_Copy", "_Variants"));
  // The caption keeps the & mnemonic marker, which GTK shows as the underscore in "_Parsing"
  // above.
  EXPECT_EQ(f.MenuItem11.Caption(), "&Parsing");
  EXPECT_EQ(f.MenuItem12.Caption(), "Matthew");
  EXPECT_EQ(f.MenuItem38.Caption(), "Revelation");
}

TEST(MainWindow, ActivationPlacesTheWindowAndHidesParsing) {
  WorkDir dir;
  reader::TForm1& f = StartReader();
  EXPECT_EQ(platform::Application().ActiveForm(), &f);
  EXPECT_FALSE(f.MenuItem11.Visible());
  // The placement is waited for, since it may only land after the form has become active.
  EXPECT_TRUE(WaitFor([&] { return f.Left() == 200 && f.Top() == 200; }));
  EXPECT_FALSE(Form2->Visible());
  // The tool window exists but is never realized, so nothing of it reaches the screen.
  EXPECT_FALSE(gtk_widget_get_realized(Form2->Window()));
}

TEST(MainWindow, ResizesLayThePanesOut) {
  WorkDir dir;
  reader::TForm1& f = StartReader();
  struct Case {
    int width, height, pane_width, left2, left3, left4;
  };
  // Across the cases each left is 10 plus k times (pane width + 10), and each pane is 50 shorter
  // than the window. At 1000 by 500, panes 237 wide and 450 tall sit at 10, 257, 504 and 751.
  const std::array<Case, 5> cases{{
      {1158, 599, 277, 297, 584, 871},
      {1162, 599, 277, 297, 584, 871},
      {1154, 650, 275, 295, 580, 865},
      {1000, 500, 237, 257, 504, 751},
      {1156, 599, 276, 296, 582, 868},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    gtk_window_resize(GTK_WINDOW(f.Window()), c.width, c.height);
    // gtk_window_resize is only a request, so the test waits until the form reports the new size,
    // then drains the layout work that follows.
    ASSERT_TRUE(WaitFor([&] { return f.Width() == c.width && f.Height() == c.height; }));
    Drain();
    for (platform::TMemo* m : Panes(f)) {
      EXPECT_EQ(m->Width(), c.pane_width);
      EXPECT_EQ(m->Height(), c.height - 50);
      EXPECT_EQ(m->Top(), 0);
    }
    EXPECT_EQ(f.Memo1.Left(), 10);
    EXPECT_EQ(f.Memo2.Left(), c.left2);
    EXPECT_EQ(f.Memo3.Left(), c.left3);
    EXPECT_EQ(f.Memo4.Left(), c.left4);
    GtkAllocation a;
    // The frame's allocation shows that GTK itself placed the pane there, not only that the form
    // stored those bounds.
    gtk_widget_get_allocation(f.Memo4.Frame(), &a);
    EXPECT_EQ(a.x, c.left4);
    EXPECT_EQ(a.width, c.pane_width);
  }
}

TEST(MainWindow, NarrowWindowGivesEmptyPanes) {
  WorkDir dir;
  reader::TForm1& f = StartReader();
  // Sizes that would go below zero are held at 0, so the lefts fall back to 10 + 10k, giving 20,
  // 30 and 40. One pixel more gives 1-wide panes and Memo4 at 10 + 3 × 11 = 43.
  f.SetWidth(53);
  f.SetHeight(40);
  EXPECT_EQ(f.Memo1.Width(), 0);
  EXPECT_EQ(f.Memo4.Height(), 0);
  EXPECT_EQ(f.Memo2.Left(), 20);
  EXPECT_EQ(f.Memo3.Left(), 30);
  EXPECT_EQ(f.Memo4.Left(), 40);
  f.SetWidth(54);
  EXPECT_EQ(f.Memo1.Width(), 1);
  EXPECT_EQ(f.Memo4.Left(), 43);
}

TEST(MainWindow, UncaughtErrorBoxShowsTheMessageAndOKCarriesOn) {
  WorkDir dir;
  reader::TForm1& f = StartReader();
  std::string title, text;
  AnswerNextDialog([&](GtkWidget* box, const std::string& t) {
    text = t;
    title = gtk_window_get_title(GTK_WINDOW(box));
    // kErrorBoxOK is the uncaught-error box's OK response, which lets the program carry on.
    gtk_dialog_response(GTK_DIALOG(box), platform::kErrorBoxOK);
  });
  Click(f.MenuItem39);  // Codes without the code table
  EXPECT_EQ(title, "Quadrivo");
  EXPECT_EQ(text, "File not found.\n\nPress OK to ignore and risk data corruption.\nPress Abort to kill the program.");
  EXPECT_FALSE(platform::Application().Terminated());
  EXPECT_TRUE(f.Visible());
}

TEST(MainWindowDeathTest, AbortEndsTheProgramWithStatusZeroWritingNothing) {
  // The threadsafe style re-runs the test binary for the child, so this process's GTK state is not
  // forked into it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const ChildWorkDir dir;
  EXPECT_EXIT(
      {
        ChildWorkDir::EnterInChild();
        reader::TForm1& f = StartReader();
        AnswerNextDialog(
            [](GtkWidget* box, const std::string&) { gtk_dialog_response(GTK_DIALOG(box), platform::kErrorBoxAbort); });
        Click(f.MenuItem39);
        std::exit(7);
      },
      testing::ExitedWithCode(0), "");
  // The child must have used the prepared directory, or the missing settings file would prove
  // nothing.
  ASSERT_TRUE(dir.Made()) << "the child worked elsewhere";
  EXPECT_FALSE(std::filesystem::exists(dir.Path("quadrivo.ini")));
}

TEST(MainWindow, CloseButtonEndsTheRunWithoutSettings) {
  WorkDir dir;
  reader::TForm1& f = StartReader();
  GdkEvent* ev = gdk_event_new(GDK_DELETE);
  // gdk_event_free drops a reference on the event's window, so one is taken here to balance it.
  ev->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(f.Window())));
  gtk_main_do_event(ev);
  gdk_event_free(ev);
  // Runs the handlers set off by the delete event before the state is checked.
  Drain();
  EXPECT_TRUE(platform::Application().Terminated());
  EXPECT_FALSE(std::filesystem::exists(dir.Path("quadrivo.ini")));
}

}  // namespace
}  // namespace quadrivo_test
