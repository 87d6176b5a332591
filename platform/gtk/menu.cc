/*
 * Wraps GTK menu items and a menu bar as TMenuItem and TMainMenu, each keeping its widgets in an
 * Impl held through a unique_ptr. An item's "activate" signal reaches Click through OnActivate and
 * Guarded, so an exception thrown by OnClick ends at the uncaught-error box and never unwinds into
 * GTK. An item gains a submenu when its first child is added, while the bar takes items directly.
 */
#include "platform/gtk/menu.h"

#include "platform/core/mnemonic.h"
#include "platform/core/text.h"
#include "platform/gtk/gtk_ptr.h"
#include "platform/gtk/guard.h"

namespace platform {

struct TMenuItem::Impl {
  OwnedWidget item{gtk_menu_item_new_with_mnemonic("")};
  GtkWidget* submenu = nullptr;  // owned by the item once attached
  SignalSet signals;
};

struct TMainMenu::Impl {
  OwnedWidget bar{gtk_menu_bar_new()};
};

namespace {
void OnActivate(GtkMenuItem*, gpointer self) noexcept {
  // The item pointer arrives as the signal's user data, registered in the constructor.
  Guarded([&] { static_cast<TMenuItem*>(self)->Click(); });
}
}  // namespace

TMenuItem::TMenuItem(const std::string& caption) : impl_(std::make_unique<Impl>()) {
  SetCaption(caption);
  gtk_widget_show(Widget());
  impl_->signals.Connect(Widget(), "activate", G_CALLBACK(OnActivate), this);
}

// The signals go before the widget, so GTK never calls into a dying item.
TMenuItem::~TMenuItem() = default;

GtkWidget* TMenuItem::Widget() const { return impl_->item.get(); }

void TMenuItem::SetCaption(const std::string& caption) {
  caption_ = caption;
  GtkWidget* label = gtk_bin_get_child(GTK_BIN(Widget()));
  gtk_label_set_text_with_mnemonic(GTK_LABEL(label), MnemonicLabel(SanitizeUTF8(caption)).c_str());
}

bool TMenuItem::Visible() const { return gtk_widget_get_visible(Widget()); }

void TMenuItem::SetVisible(bool visible) {
  if (visible)
    gtk_widget_show(Widget());
  else
    gtk_widget_hide(Widget());
}

void TMenuItem::Add(TMenuItem& child) {
  // Later children go into the same submenu, so their order is the order of the Add calls.
  if (!impl_->submenu) {
    impl_->submenu = gtk_menu_new();
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(Widget()), impl_->submenu);
  }
  gtk_menu_shell_append(GTK_MENU_SHELL(impl_->submenu), child.Widget());
}

void TMenuItem::Click() {
  if (OnClick) OnClick();
}

TMainMenu::TMainMenu() : impl_(std::make_unique<Impl>()) {}
TMainMenu::~TMainMenu() = default;

GtkWidget* TMainMenu::Widget() const { return impl_->bar.get(); }

void TMainMenu::Add(TMenuItem& item) { gtk_menu_shell_append(GTK_MENU_SHELL(Widget()), item.Widget()); }

}  // namespace platform
