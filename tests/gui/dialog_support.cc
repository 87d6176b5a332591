#include "tests/gui/dialog_support.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include "tests/gui/gui_support.h"

namespace quadrivo_test {

GtkWidget* FindChild(GtkWidget* widget, GType type) {
  if (G_TYPE_CHECK_INSTANCE_TYPE(widget, type)) return widget;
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
  ASSERT_TRUE(gdk_keymap_get_entries_for_keyval(gdk_keymap_get_default(), keyval, &keys, &n));
  guint16 code = static_cast<guint16>(keys[0].keycode);
  g_free(keys);
  for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
    GdkEvent* ev = gdk_event_new(type);
    ev->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
    ev->key.keyval = keyval;
    ev->key.hardware_keycode = code;
    ev->key.time = GDK_CURRENT_TIME;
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
      gtk_widget_destroy(dialog);
      break;
  }
}

void Find(reader::TForm1& f, const std::string& text) {
  AnswerNextDialog([text](GtkWidget* box, const std::string&) {
    gtk_entry_set_text(EntryOf(box), text.c_str());
    PressButton(box, GTK_RESPONSE_OK);
  });
  Click(f.MenuItem6);
}

void ChooseFont(reader::TForm1& f, const std::string& name, std::string* shown) {
  AnswerNextDialog([name, shown](GtkWidget* dialog, const std::string&) {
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
