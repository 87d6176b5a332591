// Real key and button events on the panes: Tab stays in the pane, a burst of
// clicks makes one double-click, and a caret the user moves is not pulled
// back to the one a handler set.
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "reader/forms/unit1.h"
#include "tests/gui/gui_support.h"

namespace quadrivo_test {
namespace {

// A key press and release as the X server delivers them to the window with
// the focus; key bindings look at the hardware key code, so it is the real one.
void PressKey(GtkWidget* toplevel, guint keyval, guint state = 0) {
  GdkKeymapKey* keys = nullptr;
  gint n = 0;
  ASSERT_TRUE(gdk_keymap_get_entries_for_keyval(gdk_keymap_get_default(), keyval, &keys, &n) && n > 0) << keyval;
  for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
    GdkEvent* ev = gdk_event_new(type);
    ev->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(toplevel)));
    ev->key.send_event = TRUE;
    ev->key.time = GDK_CURRENT_TIME;
    ev->key.state = state;
    ev->key.keyval = keyval;
    ev->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    ev->key.group = static_cast<guint8>(keys[0].group);
    gdk_event_put(ev);
    gdk_event_free(ev);
  }
  g_free(keys);
  Drain();
}

GtkWidget* FocusedWidget(reader::TForm1& f) { return gtk_window_get_focus(GTK_WINDOW(f.Window())); }

TEST(PaneKeys, TabStaysInThePaneAndCtrlTabMovesOn) {
  WorkDir dir("book");
  reader::TForm1& f = StartWithMatthew();
  struct Case {
    const char* name;
    guint keyval, state;
    bool stays;
  };
  const std::array<Case, 3> cases{{
      {"Tab", GDK_Tab, 0, true},
      {"Shift+Tab", GDK_ISO_Left_Tab, GDK_SHIFT_MASK, true},
      {"Ctrl+Tab", GDK_Tab, GDK_CONTROL_MASK, false},
  }};
  const std::string text = f.Memo2.Text();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.Memo2.SetFocus();
    Drain();
    ASSERT_EQ(FocusedWidget(f), f.Memo2.View());
    PressKey(f.Window(), c.keyval, c.state);
    if (c.stays) {
      EXPECT_EQ(FocusedWidget(f), f.Memo2.View());
    } else {
      EXPECT_NE(FocusedWidget(f), f.Memo2.View());
    }
    EXPECT_EQ(f.Memo2.Text(), text);  // read-only: nothing typed in
  }
}

// Ctrl+Home takes the caret to the start, and the view with it; a later
// resize leaves it there instead of going back to where a handler had put it.
TEST(PaneKeys, ACaretMovedByTheUserIsNotPulledBackByAResize) {
  WorkDir dir;
  reader::TForm1& f = StartReader();
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i) + " of a pane that wraps when narrow\n";
  f.Memo2.SetText(text);
  f.Memo2.SetSelStart(40000);
  f.Memo2.SetFocus();
  GtkTextView* view = GTK_TEXT_VIEW(f.Memo2.View());
  auto top_line = [&] {
    GdkRectangle visible;
    gtk_text_view_get_visible_rect(view, &visible);
    GtkTextIter top;
    gtk_text_view_get_line_at_y(view, &top, visible.y, nullptr);
    return gtk_text_iter_get_line(&top);
  };
  ASSERT_TRUE(WaitFor([&] { return top_line() > 100; }));

  PressKey(f.Window(), GDK_Home, GDK_CONTROL_MASK);
  ASSERT_EQ(f.Memo2.SelStart(), 0);
  ASSERT_TRUE(WaitFor([&] { return top_line() == 0; }));
  gtk_window_resize(GTK_WINDOW(f.Window()), 700, 450);
  ASSERT_TRUE(WaitFor([&] { return f.Width() == 700 && f.Memo2.Height() == 400; }));
  KeepRunningFor(100);
  EXPECT_EQ(top_line(), 0);
  EXPECT_EQ(f.Memo2.SelStart(), 0);
}

// Five quick clicks on one word, queued before the reader gets to any: GDK
// makes them a double-click, a triple-click and then a double-click again.
TEST(PaneClicks, ABurstOfClicksRunsTheDoubleClickHandlerOnce) {
  WorkDir dir("book");
  reader::TForm1& f = StartWithMatthew();
  reader::LoadGlossary();
  int runs = 0;
  const std::function<void()> handler = f.Memo3.OnDblClick;
  f.Memo3.OnDblClick = [&] {
    ++runs;
    handler();
  };
  GtkTextView* view = GTK_TEXT_VIEW(f.Memo3.View());
  GtkTextIter at;
  gtk_text_buffer_get_iter_at_offset(gtk_text_view_get_buffer(view), &at, OffsetOf(f.Memo3, "Βίβλος") + 1);
  GdkRectangle rect{};
  ASSERT_TRUE(WaitFor([&] {
    gtk_text_view_get_iter_location(view, &at, &rect);
    return rect.height > 0 && gtk_widget_get_mapped(GTK_WIDGET(view));
  }));
  gint x = 0, y = 0;
  gtk_text_view_buffer_to_window_coords(view, GTK_TEXT_WINDOW_TEXT, rect.x + 1, rect.y + rect.height / 2, &x, &y);
  GdkWindow* window = gtk_text_view_get_window(view, GTK_TEXT_WINDOW_TEXT);
  guint32 t = static_cast<guint32>(g_get_monotonic_time() / 1000);
  const std::array<GdkEventType, 13> burst{
      GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE, GDK_BUTTON_PRESS,   GDK_2BUTTON_PRESS, GDK_BUTTON_RELEASE,
      GDK_BUTTON_PRESS, GDK_3BUTTON_PRESS,  GDK_BUTTON_RELEASE, GDK_BUTTON_PRESS,  GDK_BUTTON_RELEASE,
      GDK_BUTTON_PRESS, GDK_2BUTTON_PRESS,  GDK_BUTTON_RELEASE};
  for (GdkEventType type : burst) PutButtonEvent(type, window, x, y, t += 5);
  Drain();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(f.Memo3.SelText(), "Βίβλος");
  EXPECT_EQ(f.MenuItem11.Caption(), "Mat 1:1 N- ----NSF- Βίβλος Βίβλος βίβλος βίβλος. Gloss: book");

  // A later double-click is a new one.
  for (GdkEventType type :
       {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE, GDK_BUTTON_PRESS, GDK_2BUTTON_PRESS, GDK_BUTTON_RELEASE})
    PutButtonEvent(type, window, x, y, t += 5);
  Drain();
  EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace quadrivo_test
