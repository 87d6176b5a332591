// The reading position that the settings file restores is on screen, at the
// size the window is restored to, and stays there until the user scrolls.
// The suite also runs under an X server of 120 pixels per inch
// (tests/gui/CMakeLists.txt), where QUADRIVO_TEST_PPI says so.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "platform/gtk/application.h"
#include "reader/forms/unit1.h"
#include "tests/gui/gui_support.h"
#include "tests/support/settings_sample.h"

namespace quadrivo_test {
namespace {

constexpr int kCaret = 50000;

// 4,000 lines of a Greek pane, each with its reference, of 1 to 6 words: at
// the design's width none wraps, in a narrow pane most do.
std::string LongPane() {
  static const std::vector<std::string> kWords{"λόγος", "ἐν", "ἀρχῇ", "ἦν", "πρὸς", "τὸν", "θεόν"};
  std::string text;
  for (int i = 0; i < 4000; ++i) {
    text += "Mt " + std::to_string(i / 40 + 1) + ":" + std::to_string(i % 40 + 1) + "\t";
    for (int w = 0; w <= (i * 7) % 6; ++w) text += kWords[(i + w) % kWords.size()] + " ";
    text += "\n";
  }
  return text;
}

// The first four panes' files hold the long text; every caret is kCaret.
void WriteRestore(const WorkDir& dir, int width, int height) {
  dir.Write("long.txt", LongPane());
  dir.Write("glossary.txt", "1 λόγος word\n");
  dir.Write("quadrivo.ini", SettingsText(MatthewSettingsWith([&](reader::Settings& s) {
              s.left = 150;
              s.top = 120;
              s.width = width;
              s.height = height;
              s.french_path = s.english_path = s.greek_path = s.apparatus_path = "long.txt";
              s.morph_path = "morph.txt";
              s.carets = {kCaret, kCaret, kCaret, kCaret};
            })));
}

struct Visibility {
  int line_top, line_bottom, view_top, view_bottom;
  bool Inside() const { return line_bottom > line_top && line_top >= view_top && line_bottom <= view_bottom; }
};

std::ostream& operator<<(std::ostream& os, const Visibility& v) {
  return os << "caret line " << v.line_top << ".." << v.line_bottom << ", visible " << v.view_top << ".."
            << v.view_bottom;
}

// Where the caret's line stands against the part of the text the pane shows.
Visibility CaretVisibility(platform::TMemo& m) {
  GtkTextView* view = GTK_TEXT_VIEW(m.View());
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(view);
  GtkTextIter caret;
  gtk_text_buffer_get_iter_at_mark(buffer, &caret, gtk_text_buffer_get_insert(buffer));
  GdkRectangle where, visible;
  gtk_text_view_get_iter_location(view, &caret, &where);
  gtk_text_view_get_visible_rect(view, &visible);
  return {where.y, where.y + where.height, visible.y, visible.y + visible.height};
}

// The number of the text line at the top of the pane.
int TopLine(platform::TMemo& m) {
  GtkTextView* view = GTK_TEXT_VIEW(m.View());
  GdkRectangle visible;
  gtk_text_view_get_visible_rect(view, &visible);
  GtkTextIter top;
  gtk_text_view_get_line_at_y(view, &top, visible.y, nullptr);
  return gtk_text_iter_get_line(&top);
}

// The window at its restored size with the panes laid out for it.
void WaitForRestoredSize(reader::TForm1& f, int width, int height) {
  ASSERT_TRUE(WaitFor([&] {
    GtkAllocation a;
    gtk_widget_get_allocation(f.Memo3.View(), &a);
    return f.Width() == width && f.Height() == height && f.Memo1.Height() == height - 50 &&
           a.height < f.Memo1.Height();  // the view inside the frame has its new size
  })) << f.Width()
      << "x" << f.Height();
}

void ExpectEveryCaretInView(reader::TForm1& f) {
  const auto panes = Panes(f);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("Memo" + std::to_string(i + 1));
    EXPECT_EQ(panes[i]->SelStart(), kCaret);
    EXPECT_TRUE(WaitFor([&] { return CaretVisibility(*panes[i]).Inside(); })) << CaretVisibility(*panes[i]);
  }
}

struct Size {
  int width, height;
};

std::ostream& operator<<(std::ostream& os, const Size& s) { return os << s.width << "x" << s.height; }

class RestoredCaret : public testing::TestWithParam<Size> {};

TEST_P(RestoredCaret, IsInsideItsPaneAtTheRestoredSize) {
  const Size size = GetParam();
  WorkDir dir;
  WriteRestore(dir, size.width, size.height);
  reader::TForm1& f = StartReader();
  if (const char* ppi = std::getenv("QUADRIVO_TEST_PPI")) {
    ASSERT_EQ(platform::Application().PixelsPerInch(), std::atoi(ppi));
  }
  WaitForRestoredSize(f, size.width, size.height);
  ExpectEveryCaretInView(f);
  // Still there once everything the restore started has settled.
  KeepRunningFor(100);
  for (platform::TMemo* m : Panes(f)) EXPECT_TRUE(CaretVisibility(*m).Inside()) << CaretVisibility(*m);
}

// Smaller, narrower, lower, larger and wider than the design (1158 x 599 at
// 96 pixels per inch, 1448 x 749 at 120), and the design itself.
INSTANTIATE_TEST_SUITE_P(Sizes, RestoredCaret,
                         testing::Values(Size{900, 500}, Size{700, 599}, Size{1158, 599}, Size{400, 900},
                                         Size{1600, 350}, Size{1900, 1000}),
                         [](const testing::TestParamInfo<Size>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// The wheel over the text and a drag of the scroll bar, each followed by a
// resize: the pane stays where the user put it.
TEST(RestoredCaret, TheUsersScrollingIsNotUndoneByALaterResize) {
  WorkDir dir;
  WriteRestore(dir, 900, 500);
  reader::TForm1& f = StartReader();
  WaitForRestoredSize(f, 900, 500);
  ExpectEveryCaretInView(f);

  // Memo1: the wheel, a few notches up.
  GdkWindow* text = gtk_text_view_get_window(GTK_TEXT_VIEW(f.Memo1.View()), GTK_TEXT_WINDOW_TEXT);
  for (int i = 0; i < 5; ++i) {
    GdkEvent* ev = gdk_event_new(GDK_SCROLL);
    ev->scroll.window = GDK_WINDOW(g_object_ref(text));
    ev->scroll.direction = GDK_SCROLL_UP;
    ev->scroll.x = ev->scroll.y = 10;
    ev->scroll.time = GDK_CURRENT_TIME;
    ev->scroll.device = gdk_device_get_core_pointer();
    gdk_event_put(ev);
    gdk_event_free(ev);
  }
  // Memo3: the scroll bar moved to the top, as a drag moves it.
  GtkWidget* bar = gtk_scrolled_window_get_vscrollbar(GTK_SCROLLED_WINDOW(f.Memo3.Frame()));
  gboolean handled = FALSE;
  g_signal_emit_by_name(bar, "change-value", GTK_SCROLL_JUMP, 0.0, &handled);
  Drain();
  ASSERT_FALSE(CaretVisibility(f.Memo1).Inside()) << CaretVisibility(f.Memo1);
  ASSERT_EQ(TopLine(f.Memo3), 0);
  const int memo1_top = TopLine(f.Memo1);

  gtk_window_resize(GTK_WINDOW(f.Window()), 800, 450);
  WaitForRestoredSize(f, 800, 450);
  KeepRunningFor(100);
  EXPECT_EQ(TopLine(f.Memo3), 0);
  EXPECT_EQ(TopLine(f.Memo1), memo1_top);
  // The panes the user left alone keep their carets in view.
  EXPECT_TRUE(CaretVisibility(f.Memo2).Inside()) << CaretVisibility(f.Memo2);
  EXPECT_TRUE(CaretVisibility(f.Memo4).Inside()) << CaretVisibility(f.Memo4);
}

}  // namespace
}  // namespace quadrivo_test
