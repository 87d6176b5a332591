#include "platform/gtk/memo.h"

#include <gdk/gdkkeysyms.h>

#include <algorithm>

#include "platform/core/pane_text.h"
#include "platform/core/text.h"
#include "platform/gtk/form.h"
#include "platform/gtk/gtk_ptr.h"
#include "platform/gtk/guard.h"
#include "platform/gtk/idle_source.h"
#include "platform/gtk/pango_font.h"

namespace platform {

// From SetSelStart until the user scrolls or the caret moves, a pane keeps
// its caret in sight. The view scrolls for the size it has once it has laid
// the text out; a size that reaches it later (the window's restored size, a
// resize) needs the scroll again, for that size.
class CaretInView {
 public:
  explicit CaretInView(GtkTextView* view) : view_(view), mark_(NewMark(view)) {}

  void Keep(const GtkTextIter& at) {
    gtk_text_buffer_move_mark(Buffer(), mark_, &at);
    keeping_ = true;
    Remember();
    ScrollOnceLaidOut();
  }
  void Stop() {
    keeping_ = false;
    again_.Cancel();
  }

  // The view has a new size. A new height alone keeps the layout, and the
  // caret's line goes to the bottom edge at once. A new width lays the text
  // out again, and the view makes a scroll asked for now only in its first
  // layout pass after a change of its layout, which has already run for this
  // size: setting a margin forth and back asks for one more pass. Either
  // way the view scrolls again when the loop is idle and every line has its
  // height.
  void Allocated(const GtkAllocation& a) {
    if (!keeping_ || (a.width == width_ && a.height == height_)) return;
    if (a.width == width_) {
      ScrollNow();
    } else {
      ScrollOnceLaidOut();
      const gint margin = gtk_text_view_get_left_margin(view_);
      gtk_text_view_set_left_margin(view_, margin + 1);
      gtk_text_view_set_left_margin(view_, margin);
    }
    Remember();
    again_.Schedule();
  }
  // The insert mark set: a caret put elsewhere (a click, a key, a handler)
  // ends the keeping; a selection made from the caret does not.
  void CaretPlaced(const GtkTextIter& at) {
    GtkTextIter kept;
    gtk_text_buffer_get_iter_at_mark(Buffer(), &kept, mark_);
    if (!gtk_text_iter_equal(&kept, &at)) Stop();
  }

 private:
  GtkTextBuffer* Buffer() const { return gtk_text_view_get_buffer(view_); }
  // A left-gravity mark stays on the caret's place while lines are appended
  // at the caret; the insert mark would drift to the end with them.
  static GtkTextMark* NewMark(GtkTextView* view) {
    GtkTextIter start;
    gtk_text_buffer_get_start_iter(gtk_text_view_get_buffer(view), &start);
    return gtk_text_buffer_create_mark(gtk_text_view_get_buffer(view), nullptr, &start, TRUE);
  }
  void Remember() {
    GtkAllocation a;
    gtk_widget_get_allocation(GTK_WIDGET(view_), &a);
    width_ = a.width;
    height_ = a.height;
  }
  // The caret's line at the bottom edge, or as low as the text allows.
  void ScrollOnceLaidOut() { gtk_text_view_scroll_to_mark(view_, mark_, 0.0, TRUE, 0.0, 1.0); }
  void ScrollNow() {
    GtkTextIter at;
    gtk_text_buffer_get_iter_at_mark(Buffer(), &at, mark_);
    gtk_text_view_scroll_to_iter(view_, &at, 0.0, TRUE, 0.0, 1.0);
  }

  GtkTextView* view_;
  GtkTextMark* mark_;  // the buffer's; it goes with the view
  bool keeping_ = false;
  int width_ = 0, height_ = 0;  // of the view when it last scrolled to the caret
  IdleSource again_{G_PRIORITY_DEFAULT_IDLE, [this] {
                      if (keeping_) ScrollOnceLaidOut();
                    }};
};

// The view and its buffer. Lines appended by one handler are held apart and
// go into the buffer in one insertion, before anything reads or changes it.
struct TMemo::Impl {
  OwnedWidget frame{gtk_scrolled_window_new(nullptr, nullptr)};
  GtkWidget* view = gtk_text_view_new();
  IdleSource dblclick;
  SignalSet signals;

  CaretInView caret{GTK_TEXT_VIEW(view)};

  explicit Impl(TMemo& memo) : dblclick(G_PRIORITY_DEFAULT_IDLE, [&memo] { memo.DoubleClicked(); }) {}

  // The buffer with every appended line in it: the only way to reach it.
  GtkTextBuffer* Buffer() {
    Flush();
    return buffer_;
  }

  // Lines appended and not yet in the buffer are given up.
  void DiscardPending() {
    flush_.Cancel();
    pending_.clear();
  }

  // Replaces the whole text; lines still waiting go with the old text.
  void Replace(std::string_view valid_utf8) {
    DiscardPending();
    gtk_text_buffer_set_text(buffer_, valid_utf8.data(), static_cast<gint>(valid_utf8.size()));
  }

  void Append(std::string_view valid_utf8_line) {
    bool newline;
    if (!pending_.empty()) {
      newline = pending_.back() != '\n';
    } else {
      GtkTextIter end;
      gtk_text_buffer_get_end_iter(buffer_, &end);
      newline = false;
      if (gtk_text_iter_get_offset(&end) > 0) {
        GtkTextIter last = end;
        gtk_text_iter_backward_char(&last);
        newline = gtk_text_iter_get_char(&last) != '\n';
      }
    }
    if (newline) pending_ += '\n';
    pending_.append(valid_utf8_line);
    flush_.Schedule();
  }

 private:
  void Flush() {
    flush_.Cancel();
    if (pending_.empty()) return;
    // The caret and the selection keep their places, as they do line by line.
    GtkTextIter insert, bound, end;
    gtk_text_buffer_get_iter_at_mark(buffer_, &insert, gtk_text_buffer_get_insert(buffer_));
    gtk_text_buffer_get_iter_at_mark(buffer_, &bound, gtk_text_buffer_get_selection_bound(buffer_));
    const gint insert_at = gtk_text_iter_get_offset(&insert), bound_at = gtk_text_iter_get_offset(&bound);
    gtk_text_buffer_get_end_iter(buffer_, &end);
    gtk_text_buffer_insert(buffer_, &end, pending_.data(), static_cast<gint>(pending_.size()));
    pending_.clear();
    gtk_text_buffer_get_iter_at_offset(buffer_, &insert, insert_at);
    gtk_text_buffer_get_iter_at_offset(buffer_, &bound, bound_at);
    gtk_text_buffer_select_range(buffer_, &insert, &bound);
  }

  GtkTextBuffer* buffer_ = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
  std::string pending_;
  // Before the loop handles anything else.
  IdleSource flush_{G_PRIORITY_HIGH, [this] { Flush(); }};
};

namespace {

GtkTextIter IterAt(GtkTextBuffer* buffer, int offset) {
  GtkTextIter it;
  gtk_text_buffer_get_iter_at_offset(buffer, &it, std::max(0, offset));
  return it;
}

}  // namespace

struct MemoThunks {
  static gboolean ButtonPress(GtkWidget*, GdkEventButton* ev, gpointer self) noexcept {
    auto* memo = static_cast<TMemo*>(self);
    // The view selects the word in its own handler, which runs after this one
    // and stops the emission; the double-click event goes out once it is done.
    // Several double-clicks queued before the loop gets to it make one.
    if (ev->type == GDK_2BUTTON_PRESS && ev->button == 1) memo->impl_->dblclick.Schedule();
    return FALSE;
  }
  static gboolean KeyPress(GtkWidget*, GdkEventKey* ev, gpointer self) noexcept {
    auto* memo = static_cast<TMemo*>(self);
    bool tab = ev->keyval == GDK_Tab || ev->keyval == GDK_ISO_Left_Tab || ev->keyval == GDK_KP_Tab;
    // Keep Tab in the pane instead of moving the focus on.
    return memo->want_tabs_ && tab && !(ev->state & GDK_CONTROL_MASK);
  }
  static void SizeAllocated(GtkWidget*, GtkAllocation* a, gpointer self) noexcept {
    static_cast<TMemo*>(self)->impl_->caret.Allocated(*a);
  }
  // The user's own scrolling: the wheel over the text, or the scroll bar.
  static gboolean Scroll(GtkWidget*, GdkEvent*, gpointer self) noexcept {
    static_cast<TMemo*>(self)->impl_->caret.Stop();
    return FALSE;
  }
  static gboolean ChangeValue(GtkRange*, GtkScrollType, gdouble, gpointer self) noexcept {
    static_cast<TMemo*>(self)->impl_->caret.Stop();
    return FALSE;
  }
  static void MarkSet(GtkTextBuffer* buffer, GtkTextIter* location, GtkTextMark* mark, gpointer self) noexcept {
    if (mark == gtk_text_buffer_get_insert(buffer)) static_cast<TMemo*>(self)->impl_->caret.CaretPlaced(*location);
  }
  static void Realize(GtkWidget* view, gpointer self) noexcept {
    // Each pane keeps its own selection while another pane takes PRIMARY.
    auto* memo = static_cast<TMemo*>(self);
    gtk_text_buffer_remove_selection_clipboard(memo->impl_->Buffer(),
                                               gtk_widget_get_clipboard(view, GDK_SELECTION_PRIMARY));
  }
  static void Unrealize(GtkWidget* view, gpointer self) noexcept {
    // The view removes the buffer from PRIMARY itself when it unrealizes.
    auto* memo = static_cast<TMemo*>(self);
    gtk_text_buffer_add_selection_clipboard(memo->impl_->Buffer(),
                                            gtk_widget_get_clipboard(view, GDK_SELECTION_PRIMARY));
  }
};

TMemo::TMemo(TForm& parent) : parent_(parent), impl_(std::make_unique<Impl>(*this)) {
  GtkWidget* frame = impl_->frame.get();
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(frame), GTK_SHADOW_IN);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(frame), GTK_POLICY_AUTOMATIC, GTK_POLICY_AUTOMATIC);
  gtk_container_add(GTK_CONTAINER(frame), impl_->view);
  gtk_layout_put(GTK_LAYOUT(parent_.ClientArea()), frame, 0, 0);
  gtk_widget_show(impl_->view);
  gtk_widget_show(frame);
  impl_->signals.Connect(impl_->view, "button-press-event", G_CALLBACK(MemoThunks::ButtonPress), this);
  impl_->signals.Connect(impl_->view, "key-press-event", G_CALLBACK(MemoThunks::KeyPress), this);
  impl_->signals.ConnectAfter(impl_->view, "realize", G_CALLBACK(MemoThunks::Realize), this);
  impl_->signals.ConnectAfter(impl_->view, "size-allocate", G_CALLBACK(MemoThunks::SizeAllocated), this);
  impl_->signals.Connect(impl_->view, "scroll-event", G_CALLBACK(MemoThunks::Scroll), this);
  impl_->signals.Connect(gtk_scrolled_window_get_vscrollbar(GTK_SCROLLED_WINDOW(frame)), "change-value",
                         G_CALLBACK(MemoThunks::ChangeValue), this);
  impl_->signals.Connect(gtk_text_view_get_buffer(GTK_TEXT_VIEW(impl_->view)), "mark-set",
                         G_CALLBACK(MemoThunks::MarkSet), this);
  impl_->signals.Connect(impl_->view, "unrealize", G_CALLBACK(MemoThunks::Unrealize), this);
  ApplySize();
}

TMemo::~TMemo() {
  impl_->DiscardPending();
  if (gtk_widget_get_realized(impl_->view)) MemoThunks::Unrealize(impl_->view, this);
}

GtkWidget* TMemo::View() const {
  impl_->Buffer();  // whoever works on the view sees every appended line
  return impl_->view;
}
GtkWidget* TMemo::Frame() const { return impl_->frame.get(); }

void TMemo::SetLeft(int v) {
  left_ = v;
  gtk_layout_move(GTK_LAYOUT(parent_.ClientArea()), Frame(), left_, top_);
}

void TMemo::SetTop(int v) {
  top_ = v;
  gtk_layout_move(GTK_LAYOUT(parent_.ClientArea()), Frame(), left_, top_);
}

void TMemo::SetWidth(int v) {
  width_ = std::max(0, v);
  ApplySize();
}

void TMemo::SetHeight(int v) {
  height_ = std::max(0, v);
  ApplySize();
}

void TMemo::SetBounds(int left, int top, int width, int height) {
  SetLeft(left);
  SetTop(top);
  SetWidth(width);
  SetHeight(height);
}

// GTK gives a widget at least 1 x 1: a pane laid out to nothing is not drawn.
void TMemo::ApplySize() {
  gtk_widget_set_size_request(Frame(), width_, height_);
  gtk_widget_set_visible(Frame(), width_ > 0 && height_ > 0);
}

void TMemo::SetReadOnly(bool on) { gtk_text_view_set_editable(GTK_TEXT_VIEW(View()), !on); }

void TMemo::SetAutoVerticalScrollBar() {
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(Frame()), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
}

void TMemo::SetWordWrap(bool on) {
  gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(View()), on ? GTK_WRAP_WORD_CHAR : GTK_WRAP_NONE);
}

void TMemo::SetHideSelection(bool) {
  // A GTK text view keeps drawing its selection when it loses the focus.
}

void TMemo::SetWantTabs(bool on) { want_tabs_ = on; }

void TMemo::SetHint(const std::string& hint) { gtk_widget_set_tooltip_text(View(), SanitizeUTF8(hint).c_str()); }

void TMemo::SetShowHint(bool on) { gtk_widget_set_has_tooltip(View(), on); }

void TMemo::SetFont(const TFont& font) {
  if (font_.IsEqual(font)) return;
  font_ = font;
  ApplyFont();
}

void TMemo::SetFontName(const std::string& name) {
  font_.SetName(name);
  ApplyFont();
}

void TMemo::SetFontSize(int points) {
  font_.SetSize(points);
  ApplyFont();
}

void TMemo::ApplyFont() {
  gtk_widget_modify_font(View(), PangoFontOf(font_, FontSizeIn::kPixels).get());
  if (font_.Color() == clDefault) {
    gtk_widget_modify_text(View(), GTK_STATE_NORMAL, nullptr);
  } else {
    GdkColor c{};
    c.red = static_cast<guint16>((font_.Color() & 0xFF) * 257);
    c.green = static_cast<guint16>(((font_.Color() >> 8) & 0xFF) * 257);
    c.blue = static_cast<guint16>(((font_.Color() >> 16) & 0xFF) * 257);
    gtk_widget_modify_text(View(), GTK_STATE_NORMAL, &c);
  }
}

void TMemo::LoadFromFile(const std::string& path) {
  // The decoded text is already valid UTF-8 without NUL; SetText would copy
  // and check a whole book's text a second time.
  impl_->Replace(LoadPaneFile(path));
  SetSelStart(0);
}

std::string TMemo::Text() const {
  GtkTextBuffer* buffer = impl_->Buffer();
  GtkTextIter start, end;
  gtk_text_buffer_get_bounds(buffer, &start, &end);
  return TakeString(gtk_text_buffer_get_text(buffer, &start, &end, TRUE));
}

void TMemo::SetText(const std::string& text) {
  impl_->Replace(SanitizeUTF8(text));
  SetSelStart(0);
}

void TMemo::Append(const std::string& line) { impl_->Append(SanitizeUTF8(line)); }

int TMemo::SelStart() const {
  GtkTextIter start, end;
  gtk_text_buffer_get_selection_bounds(impl_->Buffer(), &start, &end);
  return gtk_text_iter_get_offset(&start);
}

int TMemo::SelLength() const {
  GtkTextIter start, end;
  gtk_text_buffer_get_selection_bounds(impl_->Buffer(), &start, &end);
  return gtk_text_iter_get_offset(&end) - gtk_text_iter_get_offset(&start);
}

void TMemo::SetSelStart(int pos) {
  GtkTextBuffer* buffer = impl_->Buffer();
  GtkTextIter it = IterAt(buffer, pos);
  gtk_text_buffer_place_cursor(buffer, &it);
  impl_->caret.Keep(it);
}

void TMemo::SetSelLength(int len) {
  GtkTextBuffer* buffer = impl_->Buffer();
  int start = SelStart();
  GtkTextIter from = IterAt(buffer, start);
  GtkTextIter to = IterAt(buffer, start + std::max(0, len));
  gtk_text_buffer_select_range(buffer, &from, &to);
}

std::string TMemo::SelText() const {
  GtkTextBuffer* buffer = impl_->Buffer();
  GtkTextIter start, end;
  gtk_text_buffer_get_selection_bounds(buffer, &start, &end);
  return TakeString(gtk_text_buffer_get_text(buffer, &start, &end, TRUE));
}

void TMemo::SetFocus() { gtk_widget_grab_focus(View()); }

void TMemo::DoubleClicked() {
  if (OnDblClick) OnDblClick();
}

}  // namespace platform
