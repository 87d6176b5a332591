// The least a start-up with a book can cost: the same four files in four text
// views of the reader's layout (1158x599 window, a menu bar, panes 277x549 at
// 10, 297, 584 and 871 in scrolled windows on a GtkLayout), one frame drawn.
//   floor_startup FRENCH ENGLISH GREEK APPARATUS
#include <gtk/gtk.h>

#include <array>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/first_frame.h"

namespace {

// Deleter that hands the buffer from g_file_get_contents back to g_free when the unique_ptr goes
// out of scope.
struct GFree {
  void operator()(gchar* p) const noexcept { g_free(p); }
};

// Reads the whole file into a read-only, word-wrapping view inside a 277x549 scrolled window
// placed at x = left, y = 0 on the layout, and returns the view; an unreadable file prints GLib's
// message and gives nullptr.
GtkWidget* Pane(GtkWidget* layout, int left, const char* path) {
  gchar* raw = nullptr;
  gsize size = 0;
  GError* error = nullptr;
  if (!g_file_get_contents(path, &raw, &size, &error)) {
    std::fprintf(stderr, "floor_startup: %s\n", error->message);
    g_error_free(error);
    return nullptr;
  }
  std::unique_ptr<gchar, GFree> text(raw);
  GtkWidget* frame = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(frame), GTK_SHADOW_IN);
  // No horizontal bar: lines wrap to the pane's width, and the vertical bar shows only when the
  // text is taller than the pane.
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(frame), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
  gtk_widget_set_size_request(frame, 277, 549);
  GtkWidget* view = gtk_text_view_new();
  gtk_text_view_set_editable(GTK_TEXT_VIEW(view), FALSE);
  gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view), GTK_WRAP_WORD_CHAR);
  PangoFontDescription* font = pango_font_description_from_string("Noto Sans Light");
  pango_font_description_set_absolute_size(font, 16 * PANGO_SCALE);
  gtk_widget_modify_font(view, font);
  pango_font_description_free(font);
  // size is passed so the buffer takes exactly the bytes that were read.
  gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)), text.get(), static_cast<gint>(size));
  gtk_container_add(GTK_CONTAINER(frame), view);
  gtk_layout_put(GTK_LAYOUT(layout), frame, left, 0);
  return view;
}

}  // namespace

int main(int argc, char** argv) {
  // Before gtk_init, so the toolkit's own start-up counts in the measured time.
  bench::MarkProcessStart();
  gtk_init(&argc, &argv);
  // Checked after gtk_init, which takes GTK's own options out of argv.
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s FRENCH ENGLISH GREEK APPARATUS\n", argv[0]);
    return 2;
  }
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1158, 599);
  gtk_window_move(GTK_WINDOW(window), 200, 200);
  GtkWidget* vbox = gtk_vbox_new(FALSE, 0);
  gtk_container_add(GTK_CONTAINER(window), vbox);
  GtkWidget* bar = gtk_menu_bar_new();
  for (const char* caption : {"_Files", "_Edit", "_Help"})
    gtk_menu_shell_append(GTK_MENU_SHELL(bar), gtk_menu_item_new_with_mnemonic(caption));
  gtk_box_pack_start(GTK_BOX(vbox), bar, FALSE, FALSE, 0);
  GtkWidget* layout = gtk_layout_new(nullptr, nullptr);
  gtk_box_pack_end(GTK_BOX(vbox), layout, TRUE, TRUE, 0);

  std::vector<GtkWidget*> views;
  constexpr std::array<int, 4> kLefts{10, 297, 584, 871};
  // One pane per file, in argument order; a file that cannot be read ends the run with status 1
  // before any window is shown.
  for (int i = 0; i < 4; ++i) {
    GtkWidget* view = Pane(layout, kLefts[static_cast<std::size_t>(i)], argv[i + 1]);
    if (!view) return 1;
    views.push_back(view);
  }
  // Armed before show_all, so the first frame drawn once the window maps is the one that is timed.
  bench::FirstFrameProbe probe(views);
  probe.Arm();
  gtk_widget_show_all(window);
  gtk_main();
  // The probe's report calls _exit(0) from inside the loop, so getting here means gtk_main
  // returned without it.
  return 1;  // the probe ends the process
}
