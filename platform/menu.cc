/*
 * Builds the same menu types on raw GTK pointers: bar and item each sink their widget's floating
 * reference on creation and, when destroyed, destroy the widget and drop that reference.
 * MnemonicLabel turns the "&" access-key notation of captions into the "_" notation GTK labels
 * use.
 */
#include "platform/menu.h"

#include "platform/guard.h"
#include "platform/gtk_ptr.h"
#include "platform/text.h"

namespace platform {

// For example, "&File && _x" gives "_File & __x"; a lone "&" at the very end is dropped.
std::string MnemonicLabel(const std::string& caption) {
  std::string out;
  out.reserve(caption.size() + 2);
  for (std::size_t i = 0; i < caption.size(); ++i) {
    char c = caption[i];
    if (c == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') {
        out += '&';
        ++i;
      } else if (i + 1 < caption.size()) {
        out += '_';
      }
    } else if (c == '_') {
      // A doubled underscore shows as one literal underscore, not as an access-key marker.
      out += "__";
    } else {
      out += c;
    }
  }
  return out;
}

namespace {
void OnActivate(GtkMenuItem*, gpointer self) noexcept {
  Guarded([&] { static_cast<TMenuItem*>(self)->Click(); });
}
}  // namespace

TMenuItem::TMenuItem(const std::string& caption) : item_(gtk_menu_item_new_with_mnemonic("")) {
  // Owning a reference keeps the item alive while it is appended to or removed from a shell; the
  // destructor drops it.
  g_object_ref_sink(item_);
  SetCaption(caption);
  gtk_widget_show(item_);
  activate_id_ = g_signal_connect(item_, "activate", G_CALLBACK(OnActivate), this);
}

TMenuItem::~TMenuItem() {
  // The handler holds this object as its user data, so it is removed before the widget is
  // destroyed.
  if (g_signal_handler_is_connected(item_, activate_id_)) g_signal_handler_disconnect(item_, activate_id_);
  gtk_widget_destroy(item_);
  g_object_unref(item_);
}

void TMenuItem::SetCaption(const std::string& caption) {
  caption_ = caption;
  GtkWidget* label = gtk_bin_get_child(GTK_BIN(item_));
  gtk_label_set_text_with_mnemonic(GTK_LABEL(label), MnemonicLabel(SanitizeUTF8(caption)).c_str());
}

bool TMenuItem::Visible() const { return gtk_widget_get_visible(item_); }

void TMenuItem::SetVisible(bool visible) {
  if (visible)
    gtk_widget_show(item_);
  else
    gtk_widget_hide(item_);
}

void TMenuItem::Add(TMenuItem& child) {
  if (!submenu_) {
    submenu_ = gtk_menu_new();
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(item_), submenu_);
  }
  gtk_menu_shell_append(GTK_MENU_SHELL(submenu_), child.Widget());
}

void TMenuItem::Click() {
  if (OnClick) OnClick();
}

TMainMenu::TMainMenu() : bar_(gtk_menu_bar_new()) { g_object_ref_sink(bar_); }

TMainMenu::~TMainMenu() {
  gtk_widget_destroy(bar_);
  g_object_unref(bar_);
}

void TMainMenu::Add(TMenuItem& item) { gtk_menu_shell_append(GTK_MENU_SHELL(bar_), item.Widget()); }

}  // namespace platform
