#include "platform/gtk/dialogs.h"

#include <algorithm>

#include "platform/core/text.h"
#include "platform/gtk/application.h"
#include "platform/gtk/form.h"
#include "platform/gtk/gtk_ptr.h"

namespace platform {

namespace {

GtkWindow* MainWindow() {
  TForm* main = Application().MainForm();
  return main ? GTK_WINDOW(main->Window()) : nullptr;
}

// Past this size no text fits on a screen as one label, and measuring the
// label would cost more than showing the text scrolled: a wrapping GtkLabel
// lays its text out again for every width it tries.
constexpr std::size_t kMeasureLimit = 64 * 1024;
// Left on the screen for the window manager's frame and panels.
constexpr int kScreenMargin = 64;
// A wrapping label's width in average characters, as GtkLabel guesses it, and
// the scrolled text's; both at most half the screen.
constexpr int kLabelColumns = 66;
constexpr int kScrolledColumns = 80;
// Laying out a word too long for its line costs Pango, when it wraps at words
// and else at characters, time that grows with the square of the word's
// length (seconds for 65,000 letters); wrapping at characters alone grows with
// the length. A paragraph holding a longer word wraps at any character.
constexpr gint kWordCharLimit = 1024;

GdkRectangle MonitorOf(GtkWindow* parent) {
  GdkScreen* screen = parent ? gtk_window_get_screen(parent) : gdk_screen_get_default();
  GdkWindow* window = parent ? gtk_widget_get_window(GTK_WIDGET(parent)) : nullptr;
  const int monitor =
      window ? gdk_screen_get_monitor_at_window(screen, window) : gdk_screen_get_primary_monitor(screen);
  GdkRectangle area;
  gdk_screen_get_monitor_geometry(screen, monitor, &area);
  return area;
}

struct LineMetrics {
  int height_floor;  // no line of the label is lower (pixels)
  int char_width;    // an average character (pixels)
};

LineMetrics MetricsOf(GtkWidget* label) {
  PangoContext* context = gtk_widget_get_pango_context(label);
  PangoFontMetrics* metrics = pango_context_get_metrics(context, gtk_widget_get_style(label)->font_desc, nullptr);
  const int height = PANGO_PIXELS(pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics));
  const int width = PANGO_PIXELS(pango_font_metrics_get_approximate_char_width(metrics));
  pango_font_metrics_unref(metrics);
  // A line set in a fallback font may be a little lower than the label's own.
  return {std::max(1, height * 3 / 4), std::max(1, width)};
}

// What the box may take of its monitor.
struct Room {
  int width, height;  // pixels
  int half_width;     // the widest a wrapping label or the scrolled text is
};

GtkRequisition RequestOf(GtkWidget* widget) {
  GtkRequisition size;
  gtk_widget_size_request(widget, &size);
  return size;
}

// One paragraph of a text as GtkTextBuffer splits it (at LF, CR LF, a lone CR
// and U+2029), in characters, with its longest run of characters between
// blanks, tabs and paragraph ends.
struct Paragraph {
  gint start, length;
  gint longest_word;
};

template <class Visit>
void ForEachParagraph(std::string_view text, Visit&& visit) {
  Paragraph p{0, 0, 0};
  gint word = 0;
  const char* s = text.data();
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char c = s[i];
    gint separator = 1;
    if (c == '\r' && i + 1 < n && s[i + 1] == '\n') {
      separator = 2;
      ++i;
    } else if (c == 0xE2 && i + 2 < n && s[i + 1] == '\x80' && s[i + 2] == '\xA9') {
      i += 2;
    } else if (c != '\n' && c != '\r') {
      if ((c & 0xC0) == 0x80) continue;  // inside a character
      ++p.length;
      word = (c == ' ' || c == '\t') ? 0 : word + 1;
      p.longest_word = std::max(p.longest_word, word);
      continue;
    }
    visit(p);
    p = {p.start + p.length + separator, 0, 0};
    word = 0;
  }
  visit(p);
}

// Whether some run of more than `limit` bytes holds no blank, tab or line end:
// without one, no word is longer than `limit` characters. It looks at a few
// bytes in every `limit` of an ordinary text.
bool HasRunLongerThan(std::string_view text, std::size_t limit) {
  std::size_t from = 0;  // no such run starts before
  auto breaks = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (from + limit < text.size()) {
    std::size_t k = from + limit;  // the last byte of a run that starts at `from`
    while (!breaks(text[k])) {
      if (k == from) return true;
      --k;
    }
    from = k + 1;
  }
  return false;
}

// What a text's characters tell of its label before any layout.
struct Shape {
  gint longest_word = 0;
  std::size_t wrapped_lines = 0;  // when every paragraph wraps at `columns` characters, at any character
};

Shape ShapeOf(std::string_view text, int columns) {
  Shape shape;
  ForEachParagraph(text, [&](const Paragraph& p) {
    shape.longest_word = std::max(shape.longest_word, p.longest_word);
    shape.wrapped_lines += std::max(1, p.length / columns + (p.length % columns > 0));
  });
  return shape;
}

// Whether the box as it stands, its text in its label, fits in `room`.
// Texts that cannot fit are told apart before the label is laid out. A word
// too wide for the screen makes the label break words at any character, when
// the lines that gives can fit: only then is that costly layout tried.
bool FitsAsLabel(GtkWidget* box, GtkLabel* label, std::string_view text, const LineMetrics& line, const Room& room) {
  if (text.size() > kMeasureLimit) return false;
  const std::size_t room_lines = static_cast<std::size_t>(room.height / line.height_floor);
  if (LineCount(text) > room_lines) return false;
  const int columns = std::max(1, std::min(kLabelColumns * line.char_width, room.half_width) / line.char_width);
  const Shape shape = ShapeOf(text, columns);
  // A word of more characters than the screen has pixels across never fits
  // on one line of it; any shorter one may.
  if (shape.longest_word <= room.width) {
    const GtkRequisition as_is = RequestOf(box);
    if (as_is.height > room.height) return false;
    if (as_is.width <= room.width) return true;
  }
  if (shape.wrapped_lines > room_lines) return false;
  gtk_label_set_line_wrap_mode(label, PANGO_WRAP_WORD_CHAR);
  const GtkRequisition broken = RequestOf(box);
  return broken.width <= room.width && broken.height <= room.height;
}

// Replaces the label by a read-only view of the text in a scrolled window,
// as tall as `room` allows. The view lays out only what it shows, so even a
// huge text is on screen at once.
void ScrollText(GtkWidget* box, GtkWidget* label, const std::string& text, const LineMetrics& line, const Room& room) {
  gtk_widget_hide(label);
  GtkWidget* view = gtk_text_view_new();
  gtk_text_view_set_editable(GTK_TEXT_VIEW(view), FALSE);
  gtk_text_view_set_cursor_visible(GTK_TEXT_VIEW(view), FALSE);
  gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view), GTK_WRAP_WORD_CHAR);
  GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroller), GTK_SHADOW_IN);
  gtk_container_add(GTK_CONTAINER(scroller), view);
  // Going into its scroller, the view lays its first paragraph out at the
  // width it has then, one pixel, a character a line: the text comes after,
  // and its tags before anything is laid out again.
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
  gtk_text_buffer_set_text(buffer, text.data(), static_cast<gint>(text.size()));
  GtkTextTag* any_character = nullptr;
  if (HasRunLongerThan(text, kWordCharLimit))
    ForEachParagraph(text, [&](const Paragraph& p) {
      if (p.longest_word <= kWordCharLimit) return;
      if (!any_character)
        any_character = gtk_text_buffer_create_tag(buffer, nullptr, "wrap-mode", GTK_WRAP_CHAR, nullptr);
      GtkTextIter start, end;
      gtk_text_buffer_get_iter_at_offset(buffer, &start, p.start);
      gtk_text_buffer_get_iter_at_offset(buffer, &end, p.start + p.length);
      gtk_text_buffer_apply_tag(buffer, any_character, &start, &end);
    });
  gtk_box_pack_start(GTK_BOX(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(box))), scroller, TRUE, TRUE, 0);
  gtk_widget_show_all(scroller);
  const int width = std::min(kScrolledColumns * line.char_width, room.half_width);
  gtk_widget_set_size_request(scroller, width, 0);
  const int rest = RequestOf(box).height;
  gtk_widget_set_size_request(scroller, width, std::max(room.height - rest, 4 * line.height_floor));
}

}  // namespace

int RunMessageBox(BoxKind kind, const std::string& title, const std::string& text,
                  std::initializer_list<BoxButton> buttons, int default_response) {
  const std::string shown = SanitizeUTF8(text);
  GtkWindow* parent = MainWindow();
  // The box holds its own reference while it runs, so that one destroyed
  // from inside its loop is not destroyed again after it has gone.
  OwnedWidget box(gtk_message_dialog_new(parent, GTK_DIALOG_MODAL,
                                         kind == BoxKind::kError ? GTK_MESSAGE_ERROR : GTK_MESSAGE_INFO,
                                         GTK_BUTTONS_NONE, "%s", shown.c_str()));
  GtkDialog* dialog = GTK_DIALOG(box.get());
  for (const BoxButton& b : buttons) gtk_dialog_add_button(dialog, b.label, b.response);
  gtk_dialog_set_default_response(dialog, default_response);
  gtk_window_set_title(GTK_WINDOW(dialog), SanitizeUTF8(title).c_str());

  // The message area's first child is the label that holds the text.
  GList* texts =
      gtk_container_get_children(GTK_CONTAINER(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog))));
  GtkWidget* label = GTK_WIDGET(texts->data);
  g_list_free(texts);
  const GdkRectangle monitor = MonitorOf(parent);
  const Room room{monitor.width - kScreenMargin, monitor.height - kScreenMargin, monitor.width / 2};
  const LineMetrics line = MetricsOf(label);
  if (!FitsAsLabel(box.get(), GTK_LABEL(label), shown, line, room)) ScrollText(box.get(), label, shown, line, room);
  return gtk_dialog_run(dialog);
}

void ShowMessage(const std::string& text) {
  RunMessageBox(BoxKind::kInformation, "", text, {{GTK_STOCK_OK, GTK_RESPONSE_OK}}, GTK_RESPONSE_OK);
}

std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& default_text) {
  OwnedWidget dialog(gtk_dialog_new_with_buttons(SanitizeUTF8(caption).c_str(), MainWindow(), GTK_DIALOG_MODAL,
                                                 GTK_STOCK_CANCEL, GTK_RESPONSE_CANCEL, GTK_STOCK_OK, GTK_RESPONSE_OK,
                                                 nullptr));
  GtkWidget* box = dialog.get();
  gtk_window_set_position(GTK_WINDOW(box), GTK_WIN_POS_CENTER);
  gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
  GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(box));
  GtkWidget* label = gtk_label_new(SanitizeUTF8(prompt).c_str());
  gtk_misc_set_alignment(GTK_MISC(label), 0.0f, 0.5f);
  GtkWidget* entry = gtk_entry_new();
  gtk_entry_set_text(GTK_ENTRY(entry), SanitizeUTF8(default_text).c_str());
  gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
  gtk_box_pack_start(GTK_BOX(content), label, FALSE, FALSE, 4);
  gtk_box_pack_start(GTK_BOX(content), entry, FALSE, FALSE, 4);
  gtk_widget_show_all(content);
  std::string result = default_text;
  if (gtk_dialog_run(GTK_DIALOG(box)) == GTK_RESPONSE_OK) result = gtk_entry_get_text(GTK_ENTRY(entry));
  return result;
}

}  // namespace platform
