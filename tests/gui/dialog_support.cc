/*
 * Helpers that drive and inspect the reader's dialogs in GUI tests. AnswerBox registers a handler
 * with AnswerNextDialog and then runs the action. The handler records what the box showed through
 * Inspect and presses the chosen button, and AnswerBox waits until no dialog is open. Find and
 * ChooseFont likewise register their answer before clicking the menu item that opens the box.
 * PressButton, PressKey and EndDialog end a dialog in each of the ways a user could.
 */
#include "tests/gui/dialog_support.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include "platform/gtk/application.h"
#include "tests/gui/gui_support.h"

namespace quadrivo_test {

namespace {

// Keeps the last visible text view met in a depth-first walk. gtk_container_forall also visits
// internal children, which gtk_container_get_children skips.
void FindTextView(GtkWidget* widget, gpointer found) {
  if (GTK_IS_TEXT_VIEW(widget) && gtk_widget_get_visible(widget)) *static_cast<GtkWidget**>(found) = widget;
  if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), FindTextView, found);
}

// WaitFor one event at a time: a view lays a long text out in idle steps
// while its box is open, and draining them all first would wait for the
// whole layout.
bool StepUntil(const std::function<bool()>& done, int timeout_ms = 3000) {
  // The deadline is in microseconds, the unit of g_get_monotonic_time; the 3000 ms default adds
  // 3,000,000.
  const gint64 until = g_get_monotonic_time() + gint64{timeout_ms} * 1000;
  while (!done()) {
    if (g_get_monotonic_time() > until) return false;
    // Runs at most one event per turn and sleeps 2 ms when none is pending, so `done` is checked
    // between events.
    if (gtk_events_pending())
      gtk_main_iteration_do(FALSE);
    else
      g_usleep(2000);
  }
  return true;
}

// How each paragraph of the view wraps.
std::vector<GtkWrapMode> ParagraphWraps(GtkTextView* view) {
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(view);
  std::vector<GtkWrapMode> wraps;
  for (int line = 0; line < gtk_text_buffer_get_line_count(buffer); ++line) {
    GtkTextIter start;
    gtk_text_buffer_get_iter_at_line(buffer, &start, line);
    // Takes a fresh copy of the defaults for each line, since gtk_text_iter_get_attributes only
    // overwrites what the line's tags set.
    GtkTextAttributes* values = gtk_text_view_get_default_attributes(view);
    gtk_text_iter_get_attributes(&start, values);
    wraps.push_back(values->wrap_mode);
    gtk_text_attributes_unref(values);
  }
  return wraps;
}

// The size request of a message dialog built the plain way, with nothing
// fitted to the screen: the text in its own label, the box's buttons.
GtkRequisition PlainRequest(GtkWidget* dialog, GtkMessageType type, const std::string& text) {
  // Gets OK, and Abort for an error box, and is measured without being shown, then destroyed.
  GtkWidget* plain = gtk_message_dialog_new(gtk_window_get_transient_for(GTK_WINDOW(dialog)), GTK_DIALOG_MODAL, type,
                                            GTK_BUTTONS_NONE, "%s", text.c_str());
  gtk_dialog_add_button(GTK_DIALOG(plain), GTK_STOCK_OK, GTK_RESPONSE_OK);
  if (type == GTK_MESSAGE_ERROR) gtk_dialog_add_button(GTK_DIALOG(plain), "_Abort", platform::kErrorBoxAbort);
  GtkRequisition size;
  gtk_widget_size_request(plain, &size);
  gtk_widget_destroy(plain);
  return size;
}

ShownBox Inspect(GtkWidget* dialog, const std::string& text, int response, bool plain) {
  ShownBox box;
  box.text = text;
  const gchar* title = gtk_window_get_title(GTK_WINDOW(dialog));
  box.title = title ? title : "";
  gboolean markup = TRUE;
  g_object_get(dialog, "message-type", &box.type, "use-markup", &markup, nullptr);
  box.markup = markup;
  GList* buttons = gtk_container_get_children(GTK_CONTAINER(gtk_dialog_get_action_area(GTK_DIALOG(dialog))));
  for (GList* l = buttons; l; l = l->next)
    box.responses.push_back(gtk_dialog_get_response_for_widget(GTK_DIALOG(dialog), GTK_WIDGET(l->data)));
  g_list_free(buttons);

  GList* texts =
      gtk_container_get_children(GTK_CONTAINER(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog))));
  GtkWidget* label = GTK_WIDGET(texts->data);
  g_list_free(texts);
  // True only when the first child of the message area is a visible label whose text equals the
  // text exactly.
  box.label_shown =
      GTK_IS_LABEL(label) && gtk_widget_get_visible(label) && gtk_label_get_text(GTK_LABEL(label)) == text;
  box.label_wrap = gtk_label_get_line_wrap_mode(GTK_LABEL(label));

  if (GtkWidget* view = ScrolledView(dialog)) {
    box.has_view = true;
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(buffer, &start, &end);
    gchar* shown = gtk_text_buffer_get_text(buffer, &start, &end, TRUE);
    box.view_text = shown;
    g_free(shown);
    GtkAdjustment* v = gtk_text_view_get_vadjustment(GTK_TEXT_VIEW(view));
    // True only once the adjustment has a page and its upper bound exceeds it, meaning the text is
    // taller than the view. It is false if that does not happen before the timeout.
    box.view_scrolls = StepUntil([&] {
      return gtk_adjustment_get_page_size(v) > 0 && gtk_adjustment_get_upper(v) > gtk_adjustment_get_page_size(v);
    });
    box.view_wraps = ParagraphWraps(GTK_TEXT_VIEW(view));
  }
  GdkWindow* window = gtk_widget_get_window(dialog);
  // Frame and origin are read after the window stops being withdrawn. The wait's result is
  // ignored, so after a timeout they are read anyway.
  StepUntil([&] { return !(gdk_window_get_state(window) & GDK_WINDOW_STATE_WITHDRAWN); });
  gdk_window_get_frame_extents(window, &box.frame);
  gtk_widget_get_allocation(dialog, &box.allocation);
  GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), response);
  GtkAllocation place;
  gtk_widget_get_allocation(button, &place);
  gint x = 0, y = 0;
  gdk_window_get_origin(gtk_widget_get_window(button), &x, &y);
  // The allocation is relative to the button's GdkWindow, so adding that window's origin gives
  // root coordinates.
  box.button = {x + place.x, y + place.y, place.width, place.height};
  GdkScreen* screen = gtk_widget_get_screen(dialog);
  gdk_screen_get_monitor_geometry(screen, gdk_screen_get_monitor_at_window(screen, window), &box.monitor);
  gtk_widget_size_request(dialog, &box.request);
  // Only done when asked, since it builds and measures a second dialog.
  if (plain) box.plain_request = PlainRequest(dialog, box.type, text);
  return box;
}

}  // namespace

GtkWidget* ScrolledView(GtkWidget* box) {
  GtkWidget* view = nullptr;
  FindTextView(box, &view);
  return view;
}

ShownBox AnswerBox(const std::function<void()>& action, int response, bool plain) {
  ShownBox box;
  bool answered = false;
  // Inspects before clicking, because the click ends the dialog.
  AnswerNextDialog([&](GtkWidget* dialog, const std::string& text) {
    answered = true;
    box = Inspect(dialog, text, response, plain);
    gtk_button_clicked(GTK_BUTTON(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), response)));
  });
  action();
  // A timeout only records a failure, and the box is still returned, empty if no dialog came.
  EXPECT_TRUE(WaitFor([&] { return answered && !OpenDialog(); }));
  return box;
}

GtkWidget* FindChild(GtkWidget* widget, GType type) {
  if (G_TYPE_CHECK_INSTANCE_TYPE(widget, type)) return widget;
  // Buttons are not searched into, and the search stops at the first match in child order.
  if (!GTK_IS_CONTAINER(widget) || GTK_IS_BUTTON(widget)) return nullptr;
  GtkWidget* found = nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  for (GList* l = children; l && !found; l = l->next) found = FindChild(GTK_WIDGET(l->data), type);
  g_list_free(children);
  return found;
}

GtkEntry* EntryOf(GtkWidget* box) { return GTK_ENTRY(FindChild(box, GTK_TYPE_ENTRY)); }

void PressButton(GtkWidget* dialog, int response) {
  GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), response);
  ASSERT_NE(button, nullptr);
  gtk_button_clicked(GTK_BUTTON(button));
}

void PressKey(GtkWidget* window, guint keyval) {
  GdkKeymapKey* keys = nullptr;
  gint n = 0;
  // Uses the first keycode the keymap gives for the keyval; with none, the assertion returns from
  // the function.
  ASSERT_TRUE(gdk_keymap_get_entries_for_keyval(gdk_keymap_get_default(), keyval, &keys, &n));
  guint16 code = static_cast<guint16>(keys[0].keycode);
  g_free(keys);
  for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
    GdkEvent* ev = gdk_event_new(type);
    // The window gets its own reference because gdk_event_free releases it.
    ev->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
    ev->key.keyval = keyval;
    ev->key.hardware_keycode = code;
    ev->key.time = GDK_CURRENT_TIME;
    // Delivered at once to GTK, without going through the event queue.
    gtk_main_do_event(ev);
    gdk_event_free(ev);
  }
}

void EndDialog(GtkWidget* dialog, End end) {
  switch (end) {
    case End::kOkButton:
      PressButton(dialog, GTK_RESPONSE_OK);
      break;
    case End::kEnter:
      PressKey(dialog, GDK_Return);
      break;
    case End::kCancelButton:
      PressButton(dialog, GTK_RESPONSE_CANCEL);
      break;
    case End::kEscape:
      PressKey(dialog, GDK_Escape);
      break;
    case End::kCloseBox:
      SendDelete(dialog);
      break;
    case End::kDestroyed:
      // Destroys the dialog without any response.
      gtk_widget_destroy(dialog);
      break;
  }
}

void Find(reader::TForm1& f, const std::string& text) {
  // Registered before the click so it is in place when the Find box opens; the text is copied into
  // the handler.
  AnswerNextDialog([text](GtkWidget* box, const std::string&) {
    gtk_entry_set_text(EntryOf(box), text.c_str());
    PressButton(box, GTK_RESPONSE_OK);
  });
  Click(f.MenuItem6);
}

void ChooseFont(reader::TForm1& f, const std::string& name, std::string* shown) {
  AnswerNextDialog([name, shown](GtkWidget* dialog, const std::string&) {
    // Records the font the chooser shows on opening before setting the new one. It then answers OK
    // with gtk_dialog_response instead of clicking a button.
    auto* chooser = GTK_FONT_SELECTION_DIALOG(dialog);
    if (shown) {
      gchar* s = gtk_font_selection_dialog_get_font_name(chooser);
      *shown = s ? s : "";
      g_free(s);
    }
    gtk_font_selection_dialog_set_font_name(chooser, name.c_str());
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  });
  Click(f.MenuItem8);
}

}  // namespace quadrivo_test
