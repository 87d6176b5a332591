// Ownership helpers for GLib/GTK objects. Only included by platform sources.
#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct GFreeDeleter {
  void operator()(void* p) const noexcept { g_free(p); }
};
using GCharPtr = std::unique_ptr<gchar, GFreeDeleter>;

struct FontDescriptionDeleter {
  void operator()(PangoFontDescription* p) const noexcept { pango_font_description_free(p); }
};
using FontDescriptionPtr = std::unique_ptr<PangoFontDescription, FontDescriptionDeleter>;

// Takes ownership of a newly allocated string and copies it out.
inline std::string TakeString(gchar* s) {
  GCharPtr owned(s);
  return owned ? std::string(owned.get()) : std::string();
}

// A widget that its wrapper owns: it takes a reference for the wrapper's
// whole life (sunk, so that a container does not take it from us) and
// destroys the widget when the wrapper goes. Never wrap a borrowed widget,
// such as a dialog's own child: it would be destroyed under its owner.
class OwnedWidget {
 public:
  explicit OwnedWidget(GtkWidget* w) : w_(w) { g_object_ref_sink(w_); }
  ~OwnedWidget() {
    gtk_widget_destroy(w_);
    g_object_unref(w_);
  }
  OwnedWidget(const OwnedWidget&) = delete;
  OwnedWidget& operator=(const OwnedWidget&) = delete;
  GtkWidget* get() const { return w_; }

 private:
  GtkWidget* w_;
};

}  // namespace platform

namespace platform {

// Handler ids of the signals a wrapper connected, disconnected before the
// wrapper dies so that GTK never calls into a dead object.
class SignalSet {
 public:
  SignalSet() = default;
  ~SignalSet() {
    for (auto& [instance, id] : ids_)
      if (g_signal_handler_is_connected(instance, id)) g_signal_handler_disconnect(instance, id);
  }
  SignalSet(const SignalSet&) = delete;
  SignalSet& operator=(const SignalSet&) = delete;

  void Connect(gpointer instance, const char* signal, GCallback cb, gpointer data) {
    ids_.emplace_back(instance, g_signal_connect(instance, signal, cb, data));
  }
  void ConnectAfter(gpointer instance, const char* signal, GCallback cb, gpointer data) {
    ids_.emplace_back(instance, g_signal_connect_after(instance, signal, cb, data));
  }

 private:
  std::vector<std::pair<gpointer, gulong>> ids_;
};

}  // namespace platform
