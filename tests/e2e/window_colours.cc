// Prints how many different colours a rectangle of an X window shows, as the
// X server holds its pixels: the whole-program tests look at what the reader
// draws without a screenshot tool.
//   window_colours WINDOW_ID X Y WIDTH HEIGHT
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <set>

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: window_colours WINDOW_ID X Y WIDTH HEIGHT\n");
    return 2;
  }
  gtk_init(&argc, &argv);
  const auto xid = static_cast<GdkNativeWindow>(std::strtoul(argv[1], nullptr, 0));
  const int x = std::atoi(argv[2]), y = std::atoi(argv[3]), width = std::atoi(argv[4]), height = std::atoi(argv[5]);
  GdkWindow* window = gdk_window_foreign_new(xid);
  if (!window || width <= 0 || height <= 0) {
    std::fprintf(stderr, "window_colours: no window %s, or an empty rectangle\n", argv[1]);
    return 1;
  }
  GdkPixbuf* pixels = gdk_pixbuf_get_from_drawable(
      nullptr, window, gdk_screen_get_system_colormap(gdk_screen_get_default()), x, y, 0, 0, width, height);
  if (!pixels) {
    std::fprintf(stderr, "window_colours: the rectangle is not inside the window\n");
    return 1;
  }
  std::set<unsigned> colours;
  const int channels = gdk_pixbuf_get_n_channels(pixels), stride = gdk_pixbuf_get_rowstride(pixels);
  const guchar* data = gdk_pixbuf_get_pixels(pixels);
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col) {
      const guchar* p = data + row * stride + col * channels;
      colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
    }
  std::printf("%zu\n", colours.size());
  g_object_unref(pixels);
  g_object_unref(window);
  return 0;
}
