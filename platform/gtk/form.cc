/*
 * Backs TForm with a GTK top-level window. The window holds a vertical box with an optional menu
 * bar on top and a GtkLayout client area filling the rest. The form caches its bounds in plain
 * fields: setters push them to GTK, and the configure and size-allocate handlers pull the window
 * system's values back. OnResize fires only from CheckResize, which waits until Loaded has been
 * called and the window is visible, and then reports only sizes that changed. Closing the main
 * form ends the application; other forms are only hidden.
 */
#include "platform/gtk/form.h"

#include <algorithm>

#include "platform/core/text.h"
#include "platform/gtk/application.h"
#include "platform/gtk/gtk_ptr.h"
#include "platform/gtk/guard.h"
#include "platform/gtk/menu.h"

namespace platform {

// signals is the last member, so it is destroyed first and disconnects the handlers before window
// destroys the widget.
struct TForm::Impl {
  OwnedWidget window{gtk_window_new(GTK_WINDOW_TOPLEVEL)};
  GtkWidget* vbox = gtk_vbox_new(FALSE, 0);
  GtkWidget* layout = gtk_layout_new(nullptr, nullptr);
  GtkWidget* menubar = nullptr;
  // Set at the first map, so the window is presented only once.
  bool presented = false;
  SignalSet signals;
};

namespace {

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer self) noexcept {
  Guarded([&] { static_cast<TForm*>(self)->Close(); });
  return TRUE;  // the window is destroyed with the application, not here
}

}  // namespace

TForm::TForm() : impl_(std::make_unique<Impl>()) {
  GtkWidget* w = impl_->window.get();
  gtk_container_add(GTK_CONTAINER(w), impl_->vbox);
  // Packed at the end, so a menu bar that SetMenu packs at the start later stays above it.
  gtk_box_pack_end(GTK_BOX(impl_->vbox), impl_->layout, TRUE, TRUE, 0);
  gtk_widget_show(impl_->vbox);
  gtk_widget_show(impl_->layout);

  struct Thunks {
    static gboolean FocusIn(GtkWidget*, GdkEventFocus*, gpointer self) noexcept {
      Guarded([&] { static_cast<TForm*>(self)->Activated(); });
      return FALSE;
    }
    // The position is read from the window rather than from the event, and it keeps Left and Top
    // in step with moves made by the user.
    static gboolean Configure(GtkWidget* w, GdkEventConfigure*, gpointer self) noexcept {
      Guarded([&] {
        gint x = 0, y = 0;
        gtk_window_get_position(GTK_WINDOW(w), &x, &y);
        static_cast<TForm*>(self)->SyncPosition(x, y);
      });
      return FALSE;
    }
    static void Allocate(GtkWidget*, GtkAllocation* a, gpointer self) noexcept {
      Guarded([&] {
        auto* form = static_cast<TForm*>(self);
        // A hidden window's allocation is provisional; the bounds stay as set.
        if (!form->Visible()) return;
        // The window's allocation gives the whole size, and the layout's allocation `a` gives the
        // client size; the menu bar takes up the difference.
        GtkAllocation win;
        gtk_widget_get_allocation(form->Window(), &win);
        form->SyncFromAllocation(win.width, win.height, a->width, a->height);
      });
    }
    static gboolean Map(GtkWidget* w, GdkEvent*, gpointer self) noexcept {
      // Without a window manager nobody hands out the focus; ask for it once.
      auto* form = static_cast<TForm*>(self);
      if (!form->impl_->presented) {
        form->impl_->presented = true;
        gtk_window_present(GTK_WINDOW(w));
      }
      return FALSE;
    }
  };
  // Every handler gets `this`, which is valid until Impl's signals are disconnected in the
  // destructor.
  impl_->signals.Connect(w, "delete-event", G_CALLBACK(OnDelete), this);
  impl_->signals.Connect(w, "focus-in-event", G_CALLBACK(Thunks::FocusIn), this);
  impl_->signals.Connect(w, "configure-event", G_CALLBACK(Thunks::Configure), this);
  impl_->signals.Connect(w, "map-event", G_CALLBACK(Thunks::Map), this);
  impl_->signals.Connect(impl_->layout, "size-allocate", G_CALLBACK(Thunks::Allocate), this);
}

// Stops resize and activation events while the form is being torn down.
TForm::~TForm() { events_ = false; }

GtkWidget* TForm::Window() const { return impl_->window.get(); }
GtkWidget* TForm::ClientArea() const { return impl_->layout; }

void TForm::Loaded() { events_ = true; }
void TForm::Destroying() { events_ = false; }

void TForm::SetLeft(int v) {
  left_ = v;
  gtk_window_move(GTK_WINDOW(Window()), left_, top_);
}

void TForm::SetTop(int v) {
  top_ = v;
  gtk_window_move(GTK_WINDOW(Window()), left_, top_);
}

void TForm::SetWidth(int v) {
  // The client width moves by the same amount as the window width. For example, width 400 and
  // client width 380 with SetWidth(500) give a client width of 480.
  const int width = std::clamp(v, 0, gdk_screen_get_width(gtk_window_get_screen(GTK_WINDOW(Window()))));
  client_width_ += width - width_;
  width_ = width;
  RequestSize();
}

void TForm::SetHeight(int v) {
  const int height = std::clamp(v, 0, gdk_screen_get_height(gtk_window_get_screen(GTK_WINDOW(Window()))));
  client_height_ += height - height_;
  height_ = height;
  RequestSize();
}

// GTK takes no window of size 0.
void TForm::RequestSize() {
  // CheckResize runs at once, because the fields already hold the new size.
  gtk_window_set_default_size(GTK_WINDOW(Window()), std::max(1, width_), std::max(1, height_));
  gtk_window_resize(GTK_WINDOW(Window()), std::max(1, width_), std::max(1, height_));
  CheckResize();
}

// This sets only the cached value; once the window is visible, the next allocation overwrites it.
void TForm::SetClientWidth(int v) { client_width_ = v; }
void TForm::SetClientHeight(int v) { client_height_ = v; }

void TForm::SetCaption(const std::string& caption) {
  caption_ = caption;
  gtk_window_set_title(GTK_WINDOW(Window()), SanitizeUTF8(caption).c_str());
}

void TForm::SetMenu(TMainMenu& menu) {
  impl_->menubar = menu.Widget();
  // The bar must not keep the window from shrinking below its items' width.
  gtk_widget_set_size_request(impl_->menubar, 0, -1);
  // Packed at the start of the box, above the layout.
  gtk_box_pack_start(GTK_BOX(impl_->vbox), impl_->menubar, FALSE, FALSE, 0);
  gtk_widget_show(impl_->menubar);
}

void TForm::SetToolWindowBorder() { gtk_window_set_type_hint(GTK_WINDOW(Window()), GDK_WINDOW_TYPE_HINT_UTILITY); }

void TForm::Show() {
  // Applies the bounds cached by the setters before the window first appears.
  gtk_window_move(GTK_WINDOW(Window()), left_, top_);
  gtk_window_set_default_size(GTK_WINDOW(Window()), std::max(1, width_), std::max(1, height_));
  gtk_widget_show(Window());
}

bool TForm::Visible() const { return gtk_widget_get_visible(Window()); }

void TForm::Close() {
  // Other forms stay owned by the application and can be shown again.
  if (Application().MainForm() == this)
    Application().Terminate();
  else
    gtk_widget_hide(Window());
}

void TForm::Activated() {
  // Before Loaded, focus is not reported to the application.
  if (events_) Application().FormFocused(this);
}

void TForm::SyncPosition(int left, int top) {
  left_ = left;
  top_ = top;
}

void TForm::SyncFromAllocation(int width, int height, int client_width, int client_height) {
  width_ = width;
  height_ = height;
  client_width_ = client_width;
  client_height_ = client_height;
  CheckResize();
}

void TForm::CheckResize() {
  // For example, an allocation repeating 400x300 with the same client size returns at the next
  // check, so OnResize fires only once.
  if (!events_ || !Visible()) return;
  if (resized_once_ && last_w_ == width_ && last_h_ == height_ && last_cw_ == client_width_ &&
      last_ch_ == client_height_)
    return;
  resized_once_ = true;
  last_w_ = width_;
  last_h_ = height_;
  last_cw_ = client_width_;
  last_ch_ = client_height_;
  if (OnResize) OnResize();
}

}  // namespace platform
