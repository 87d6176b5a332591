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

// The view and its buffer. Lines appended by one handler are held apart and
// go into the buffer in one insertion, before anything reads or changes it.
struct TMemo::Impl {
  WidgetRef frame{gtk_scrolled_window_new(nullptr, nullptr)};
  GtkWidget* view = gtk_text_view_new();
  IdleSource dblclick;
  SignalSet signals;

  // From SetSelStart until the user scrolls or the caret moves, the pane
  // keeps its caret in sight. The view scrolls for the size it has once it
  // has laid the text out; a size that reaches it later (the window's
  // restored size, a resize) needs the scroll again, once the view has laid
  // the text out for that size.
  bool keep_caret_in_view = false;
  int kept_for_width = 0, kept_for_height = 0;
  IdleSource rescroll;

  explicit Impl(TMemo& memo)
      : dblclick(G_PRIORITY_DEFAULT_IDLE, [&memo] { memo.DoubleClicked(); }),
        rescroll(G_PRIORITY_DEFAULT_IDLE, [&memo] {
          if (memo.impl_->keep_caret_in_view) memo.ScrollToCaret();
        }) {}

  void StopKeepingCaret() {
    keep_caret_in_view = false;
    rescroll.Cancel();
  }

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

constexpr char kScrollMark[] = "quadrivo-caret-scroll";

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
  static void SizeAllocate(GtkWidget*, GtkAllocation* a, gpointer self) noexcept {
    auto* memo = static_cast<TMemo*>(self);
    TMemo::Impl& impl = *memo->impl_;
    if (!impl.keep_caret_in_view || (a->width == impl.kept_for_width && a->height == impl.kept_for_height)) return;
    impl.rescroll.Schedule();
  }
  // The user's own scrolling: the wheel over the text, or the scroll bar.
  static gboolean Scroll(GtkWidget*, GdkEvent*, gpointer self) noexcept {
    static_cast<TMemo*>(self)->impl_->StopKeepingCaret();
    return FALSE;
  }
  static gboolean ChangeValue(GtkRange*, GtkScrollType, gdouble, gpointer self) noexcept {
    static_cast<TMemo*>(self)->impl_->StopKeepingCaret();
    return FALSE;
  }
  // A caret put elsewhere, by a click, a key or a handler, ends the keeping;
  // a selection made from the caret (SetSelLength) does not.
  static void MarkSet(GtkTextBuffer* buffer, GtkTextIter* location, GtkTextMark* mark, gpointer self) noexcept {
    TMemo::Impl& impl = *static_cast<TMemo*>(self)->impl_;
    if (!impl.keep_caret_in_view || mark != gtk_text_buffer_get_insert(buffer)) return;
    GtkTextMark* kept = gtk_text_buffer_get_mark(buffer, kScrollMark);
    GtkTextIter at;
    if (kept) gtk_text_buffer_get_iter_at_mark(buffer, &at, kept);
    if (!kept || !gtk_text_iter_equal(&at, location)) impl.StopKeepingCaret();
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
  impl_->signals.ConnectAfter(impl_->view, "size-allocate", G_CALLBACK(MemoThunks::SizeAllocate), this);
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
  // The view scrolls once the text is laid out, to a copy of the mark it is
  // given. The insert mark's copy would drift to the end as lines are
  // appended at the caret; a left-gravity mark stays on the caret's place.
  GtkTextMark* mark = gtk_text_buffer_get_mark(buffer, kScrollMark);
  if (mark)
    gtk_text_buffer_move_mark(buffer, mark, &it);
  else
    gtk_text_buffer_create_mark(buffer, kScrollMark, &it, TRUE);
  gtk_text_buffer_place_cursor(buffer, &it);
  impl_->keep_caret_in_view = true;
  ScrollToCaret();
}

// The caret's line at the bottom edge, or as low as the text allows.
void TMemo::ScrollToCaret() {
  GtkAllocation a;
  gtk_widget_get_allocation(impl_->view, &a);
  impl_->kept_for_width = a.width;
  impl_->kept_for_height = a.height;
  GtkTextBuffer* buffer = impl_->Buffer();
  gtk_text_view_scroll_to_mark(GTK_TEXT_VIEW(impl_->view), gtk_text_buffer_get_mark(buffer, kScrollMark), 0.0, TRUE,
                               0.0, 1.0);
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
