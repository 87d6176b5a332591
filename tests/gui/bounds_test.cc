// Window and font sizes beyond what the window system and the toolkit take:
// the window is held within the screen, the panes' font within what they can
// draw, and Files > Quit writes the sizes the window and the panes really have.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/text.h"
#include "platform/gtk/application.h"
#include "reader/forms/unit1.h"
#include "tests/gui/gui_support.h"
#include "tests/support/settings_sample.h"

namespace quadrivo_test {
namespace {

using platform::IntToStr;

struct Extent {
  int width = 0, height = 0;
};

Extent Screen(reader::TForm1& f) {
  GdkScreen* screen = gtk_window_get_screen(GTK_WINDOW(f.Window()));
  return {gdk_screen_get_width(screen), gdk_screen_get_height(screen)};
}

// The window's size as the X server holds it, once it has every request.
Extent ServerSize(reader::TForm1& f) {
  gdk_display_sync(gtk_widget_get_display(f.Window()));
  gint x, y, width, height, depth;
  gdk_window_get_geometry(gtk_widget_get_window(f.Window()), &x, &y, &width, &height, &depth);
  return {width, height};
}

// Draws the whole window now and waits for the server's answer: an error of
// the server (a window too large to draw into) ends the process here.
void DrawNow(reader::TForm1& f) {
  gdk_window_invalidate_rect(gtk_widget_get_window(f.Window()), nullptr, TRUE);
  gdk_window_process_all_updates();
  ServerSize(f);
  Drain();
}

void ExpectWithinScreen(reader::TForm1& f) {
  const Extent screen = Screen(f);
  EXPECT_GE(f.Width(), 0);
  EXPECT_LE(f.Width(), screen.width);
  EXPECT_GE(f.Height(), 0);
  EXPECT_LE(f.Height(), screen.height);
  const Extent server = ServerSize(f);
  EXPECT_LE(server.width, screen.width);
  EXPECT_LE(server.height, screen.height);
}

// Warnings and criticals logged while the object lives, through either of
// GLib's logging calls (Pango's cairo part logs structured). A critical still
// ends the process under G_DEBUG=fatal-criticals, once it is kept here.
class LogCapture {
 public:
  LogCapture() {
    static const bool installed = [] {
      g_log_set_writer_func(Write, nullptr, nullptr);  // once a process
      return true;
    }();
    (void)installed;
    Current() = this;
  }
  ~LogCapture() { Current() = nullptr; }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  std::vector<std::string> messages;

 private:
  static LogCapture*& Current() {
    static LogCapture* current = nullptr;
    return current;
  }
  static GLogWriterOutput Write(GLogLevelFlags level, const GLogField* fields, gsize n, gpointer) {
    if (Current() && (level & (G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL))) {
      std::string domain, message;
      for (gsize i = 0; i < n; ++i) {
        const char* value = static_cast<const char*>(fields[i].value);
        const std::string text = fields[i].length < 0 ? value : std::string(value, fields[i].length);
        if (g_strcmp0(fields[i].key, "GLIB_DOMAIN") == 0) domain = text;
        if (g_strcmp0(fields[i].key, "MESSAGE") == 0) message = text;
      }
      Current()->messages.push_back(domain + ": " + message);
    }
    return g_log_writer_default(level, fields, n, nullptr);
  }
};

template <class F>
std::vector<std::string> WarningsDuring(F&& action) {
  LogCapture capture;
  action();
  return capture.messages;
}

TEST(FormSize, ARequestIsHeldBetweenNothingAndTheScreen) {
  reader::TForm1& f = StartReader();
  const Extent screen = Screen(f);
  struct Case {
    int requested, want_width, want_height;
  };
  const std::array<Case, 8> cases{{
      {.requested = INT_MIN, .want_width = 0, .want_height = 0},
      {.requested = -1, .want_width = 0, .want_height = 0},
      {.requested = 0, .want_width = 0, .want_height = 0},
      {.requested = 700, .want_width = 700, .want_height = 700},
      {.requested = screen.height, .want_width = screen.height, .want_height = screen.height},
      {.requested = screen.width, .want_width = screen.width, .want_height = screen.height},
      {.requested = 100000, .want_width = screen.width, .want_height = screen.height},
      {.requested = INT_MAX, .want_width = screen.width, .want_height = screen.height},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.requested);
    f.SetWidth(c.requested);
    f.SetHeight(c.requested);
    // What was asked for, before the window system answers.
    EXPECT_EQ(f.Width(), c.want_width);
    EXPECT_EQ(f.Height(), c.want_height);
    DrawNow(f);
    ExpectWithinScreen(f);
  }
}

// GTK gives every widget at least 1 x 1; a pane that the layout makes 0
// wide or 0 high is not drawn at all, and is drawn again once it has a size.
TEST(PaneSize, APaneLaidOutToNothingIsNotDrawn) {
  WorkDir dir("book");
  reader::TForm1& f = StartWithMatthew();
  struct Case {
    int width, height, pane_width, pane_height;
  };
  const std::array<Case, 7> cases{{
      {.width = 53, .height = 599, .pane_width = 0, .pane_height = 549},
      {.width = 54, .height = 599, .pane_width = 1, .pane_height = 549},
      {.width = 1158, .height = 50, .pane_width = 277, .pane_height = 0},
      {.width = 1158, .height = 51, .pane_width = 277, .pane_height = 1},
      {.width = 40, .height = 40, .pane_width = 0, .pane_height = 0},
      {.width = 1158, .height = 599, .pane_width = 277, .pane_height = 549},
      {.width = 40, .height = 599, .pane_width = 0, .pane_height = 549},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(IntToStr(c.width) + "x" + IntToStr(c.height));
    f.SetWidth(c.width);
    f.SetHeight(c.height);
    ASSERT_TRUE(WaitFor([&] {
      const Extent server = ServerSize(f);
      return server.width == c.width && server.height == c.height && f.Width() == c.width && f.Height() == c.height;
    })) << f.Width()
        << "x" << f.Height();
    DrawNow(f);
    const bool drawn = c.pane_width > 0 && c.pane_height > 0;
    for (platform::TMemo* m : Panes(f)) {
      EXPECT_EQ(m->Width(), c.pane_width);
      EXPECT_EQ(m->Height(), c.pane_height);
      EXPECT_EQ(gtk_widget_get_mapped(m->Frame()), drawn);
      EXPECT_EQ(gtk_widget_get_mapped(m->View()), drawn);
    }
    EXPECT_EQ(f.Memo4.Left(), 3 * c.pane_width + 40);
  }
}

// Matthew at 150,120, 1000 by 700, in 14-point Noto Sans.
const std::vector<std::string> kStored = SettingsLines(MatthewSettingsWith([](reader::Settings& s) {
  s.left = 150;
  s.top = 120;
  s.width = 1000;
  s.height = 700;
  s.font_name = "Noto Sans";
  s.font_size = 14;
}));

enum Line : std::size_t { kLeft = 0, kTop = 1, kWidth = 2, kHeight = 3, kFontSize = 5 };

// At the test server's 96 pixels per inch. 65535 pixels is the largest
// character height the panes draw; 49151 points is the largest size within it.
struct PaneFont {
  int size, height;
};
constexpr PaneFont kStoredFont{14, -19};
constexpr PaneFont kLargestFont{49151, -65535};
constexpr PaneFont kLargestNegativeFont{-49151, 65535};

struct StoredCase {
  std::string name;
  std::vector<std::pair<Line, std::string>> changes{};  // to kStored
  std::optional<Extent> size{};                         // the window's exact size, when it is kept
  PaneFont font = kStoredFont;
};

std::vector<StoredCase> StoredCases() {
  const std::string min = IntToStr(INT_MIN), max = IntToStr(INT_MAX);
  return {
      {.name = "WithinTheScreen", .size = Extent{1000, 700}},
      {.name = "LargerThanTheScreen", .changes = {{kWidth, "100000"}, {kHeight, "100000"}}},
      {.name = "LeftMin", .changes = {{kLeft, min}}, .size = Extent{1000, 700}},
      {.name = "LeftMax", .changes = {{kLeft, max}}, .size = Extent{1000, 700}},
      {.name = "TopMin", .changes = {{kTop, min}}, .size = Extent{1000, 700}},
      {.name = "TopMax", .changes = {{kTop, max}}, .size = Extent{1000, 700}},
      {.name = "WidthMin", .changes = {{kWidth, min}}},
      {.name = "WidthMax", .changes = {{kWidth, max}}},
      {.name = "HeightMin", .changes = {{kHeight, min}}},
      {.name = "HeightMax", .changes = {{kHeight, max}}},
      {.name = "FontSizeMin", .changes = {{kFontSize, min}}, .size = Extent{1000, 700}, .font = kLargestNegativeFont},
      {.name = "FontSizeMax", .changes = {{kFontSize, max}}, .size = Extent{1000, 700}, .font = kLargestFont},
  };
}

void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }

class StoredBounds : public testing::TestWithParam<StoredCase> {};

TEST_P(StoredBounds, WindowAndFontStayDrawableAndQuitWritesWhatTheyAre) {
  const StoredCase& c = GetParam();
  std::vector<std::string> lines = kStored;
  for (const auto& [line, value] : c.changes) lines[line] = value;
  WorkDir dir("book");
  dir.Write("quadrivo.ini", Lines(lines));

  reader::TForm1* form = nullptr;
  const std::vector<std::string> warnings = WarningsDuring([&] {
    form = &StartReader();
    // The size the window system gave the window, as the form reports it.
    EXPECT_TRUE(WaitFor([&] {
      GtkAllocation a;
      gtk_widget_get_allocation(form->Window(), &a);
      return form->Width() == a.width && form->Height() == a.height;
    }));
    DrawNow(*form);
  });
  reader::TForm1& f = *form;
  EXPECT_EQ(warnings, std::vector<std::string>{});
  EXPECT_TRUE(f.Visible());
  ExpectWithinScreen(f);
  if (c.size) {
    EXPECT_EQ(f.Width(), c.size->width);
    EXPECT_EQ(f.Height(), c.size->height);
  }
  for (platform::TMemo* m : Panes(f)) {
    EXPECT_EQ(m->Font().Size(), c.font.size);
    EXPECT_EQ(m->Font().Height(), c.font.height);
    const PangoFontDescription* drawn = gtk_widget_get_style(m->View())->font_desc;
    EXPECT_TRUE(pango_font_description_get_size_is_absolute(drawn));
    EXPECT_EQ(pango_font_description_get_size(drawn), std::abs(c.font.height) * PANGO_SCALE);
  }

  // Quit runs at once, with the place and size read here.
  lines[kLeft] = IntToStr(f.Left());
  lines[kTop] = IntToStr(f.Top());
  lines[kWidth] = IntToStr(f.Width());
  lines[kHeight] = IntToStr(f.Height());
  lines[kFontSize] = IntToStr(c.font.size);
  Click(f.MenuItem3);
  EXPECT_TRUE(platform::Application().Terminated());
  EXPECT_EQ(dir.Read("quadrivo.ini"), Lines(lines));
}

INSTANTIATE_TEST_SUITE_P(Settings, StoredBounds, testing::ValuesIn(StoredCases()),
                         [](const testing::TestParamInfo<StoredCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quadrivo_test
