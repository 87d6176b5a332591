#include "bench/first_frame.h"

#include <gtk/gtk.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace bench {

namespace {

timespec g_start{};

double MillisSinceStart() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (now.tv_sec - g_start.tv_sec) * 1e3 + (now.tv_nsec - g_start.tv_nsec) / 1e6;
}

}  // namespace

void MarkProcessStart() { clock_gettime(CLOCK_MONOTONIC, &g_start); }

struct FirstFrameProbe::Thunks {
  static gboolean Exposed(GtkWidget* view, GdkEventExpose* ev, gpointer self) noexcept {
    auto* probe = static_cast<FirstFrameProbe*>(self);
    GtkTextView* text_view = GTK_TEXT_VIEW(view);
    // A view also draws its border window; the text has a window of its own.
    if (!probe->armed_ || ev->window != gtk_text_view_get_window(text_view, GTK_TEXT_WINDOW_TEXT) ||
        gtk_text_buffer_get_char_count(gtk_text_view_get_buffer(text_view)) == 0)
      return FALSE;
    auto it = std::find(probe->views_.begin(), probe->views_.end(), view);
    probe->drawn_[static_cast<std::size_t>(it - probe->views_.begin())] = true;
    if (!probe->reporting_ && std::all_of(probe->drawn_.begin(), probe->drawn_.end(), [](bool d) { return d; })) {
      probe->reporting_ = true;
      // The frame is composed in one pass over the window tree and reaches
      // the window when that pass ends: report from the next loop turn.
      g_idle_add_full(G_PRIORITY_HIGH, Report, probe, nullptr);
    }
    return FALSE;
  }

  static gboolean Report(gpointer) noexcept {
    gdk_display_sync(gdk_display_get_default());  // the server has drawn it
    std::printf("first-frame-ms %.3f\n", MillisSinceStart());
    std::fflush(stdout);
    _exit(0);
  }
};

FirstFrameProbe::FirstFrameProbe(std::vector<GtkWidget*> text_views)
    : views_(std::move(text_views)), drawn_(views_.size(), false) {
  for (GtkWidget* view : views_)
    handlers_.push_back(g_signal_connect(view, "expose-event", G_CALLBACK(Thunks::Exposed), this));
}

FirstFrameProbe::~FirstFrameProbe() {
  for (std::size_t i = 0; i < views_.size(); ++i) g_signal_handler_disconnect(views_[i], handlers_[i]);
}

}  // namespace bench
