// Edit > Font on the real window, with the real font chooser answered from
// inside its own loop.
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

#include "platform/core/text.h"
#include "platform/gtk/application.h"
#include "reader/forms/unit1.h"
#include "tests/gui/dialog_support.h"
#include "tests/gui/gui_support.h"

namespace quadrivo_test {
namespace {

using platform::TMemo;

TEST(Font, AcceptedChoiceGoesToAllFourPanes) {
  WorkDir dir("book");
  reader::TForm1& f = StartWithMatthew();
  struct Case {
    const char* chosen;
    int size;
    bool bold, italic;
  };
  const Case cases[] = {
      {"Noto Sans Bold Italic 15", 15, true, true},
      {"Noto Sans Italic 9.75", 9, false, true},  // whole points, fraction dropped
      {"Noto Sans Bold 20", 20, true, false},
      {"Noto Sans 11", 11, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    ChooseFont(f, c.chosen);
    for (TMemo* m : Panes(f)) {
      const platform::TFont& font = m->Font();
      EXPECT_EQ(font.Name(), "Noto Sans");
      EXPECT_EQ(font.Size(), c.size);
      // Height is the size in pixels at 96 per inch, rounded to nearest: 15 points give (1440 +
      // 36) / 72 = 1476 / 72 = 20 in integer division, so -20, and 9 points give 900 / 72 = 12.
      // The pane's Pango size is that pixel count times PANGO_SCALE.
      EXPECT_EQ(font.Height(), -((c.size * 96 + 36) / 72));
      EXPECT_EQ(font.Style(), (platform::TFontStyles{.bold = c.bold, .italic = c.italic}));
      // The design's black, variable pitch and draft quality give way to the chooser's defaults.
      EXPECT_EQ(font.Color(), platform::clDefault);
      EXPECT_EQ(font.Pitch(), platform::TFontPitch::fpDefault);
      EXPECT_EQ(font.Quality(), platform::TFontQuality::fqDefault);
      EXPECT_EQ(font.CharSet(), platform::DEFAULT_CHARSET);
      // What the pane draws with.
      const PangoFontDescription* shown = gtk_widget_get_style(m->View())->font_desc;
      EXPECT_STREQ(pango_font_description_get_family(shown), "Noto Sans");
      EXPECT_EQ(pango_font_description_get_weight(shown) >= PANGO_WEIGHT_BOLD, c.bold);
      EXPECT_EQ(pango_font_description_get_style(shown) != PANGO_STYLE_NORMAL, c.italic);
      EXPECT_EQ(pango_font_description_get_size(shown), -font.Height() * PANGO_SCALE);
    }
    // The dialog's own font keeps the accepted whole-point size too.
    EXPECT_EQ(f.FontDialog1.Font.Size(), c.size);
  }
}

TEST(Font, ChooserOpensOnTheLastAcceptedChoiceNotOnThePanes) {
  WorkDir dir("book");
  reader::TForm1& f = StartWithMatthew();
  std::string first, second, third;
  ChooseFont(f, "Noto Sans Bold Italic 15", &first);
  gchar* platform_default = nullptr;
  // gtk-font-name comes back as a copy to free. The first opening shows the platform's default
  // font rather than anything taken from the panes.
  g_object_get(gtk_settings_get_default(), "gtk-font-name", &platform_default, nullptr);
  EXPECT_EQ(first, platform_default);  // not the panes' Noto Sans Light
  g_free(platform_default);

  // The panes change the way the settings restore changes them; the chooser does not follow.
  for (TMemo* m : Panes(f)) {
    m->SetFontName("Noto Sans Light");
    m->SetFontSize(12);
  }
  ChooseFont(f, "Noto Sans Bold Italic 15", &second);
  EXPECT_EQ(second, "Noto Sans Bold Italic 15");

  // The same choice again leaves the panes alone.
  int restyled = 0;
  // The swapped connection passes &restyled as the handler's first argument, and the unary plus
  // turns the captureless lambda into a plain function pointer for G_CALLBACK. Counting style-set
  // shows whether the panes were restyled.
  gulong id = g_signal_connect_swapped(f.Memo1.View(), "style-set", G_CALLBACK(+[](int* n) { ++*n; }), &restyled);
  ChooseFont(f, "Noto Sans Bold Italic 15", &third);
  g_signal_handler_disconnect(f.Memo1.View(), id);
  EXPECT_EQ(third, "Noto Sans Bold Italic 15");
  EXPECT_EQ(restyled, 0);
}

TEST(Font, CancelOrCloseChangesNothing) {
  WorkDir dir("book");
  reader::TForm1& f = StartWithMatthew();
  ChooseFont(f, "Noto Sans Bold 14");
  // Each way of ending first sets an unaccepted Italic 30. Afterwards the panes and FontDialog1
  // keep the accepted Bold 14, and the next opening shows Bold 14, so the discarded choice does
  // not linger in the chooser.
  for (End end : {End::kCancelButton, End::kCloseBox, End::kDestroyed}) {
    SCOPED_TRACE(static_cast<int>(end));
    AnswerNextDialog([end](GtkWidget* dialog, const std::string&) {
      gtk_font_selection_dialog_set_font_name(GTK_FONT_SELECTION_DIALOG(dialog), "Noto Sans Italic 30");
      EndDialog(dialog, end);
    });
    Click(f.MenuItem8);
    EXPECT_EQ(OpenDialog(), nullptr);
    const platform::TFont& dialog_font = f.FontDialog1.Font;
    for (const platform::TFont* font : {&f.Memo1.Font(), &f.Memo4.Font(), &dialog_font}) {
      EXPECT_EQ(font->Size(), 14);
      EXPECT_EQ(font->Style(), (platform::TFontStyles{.bold = true}));
    }
    std::string shown;
    ChooseFont(f, "Noto Sans Bold 14", &shown);
    EXPECT_EQ(shown, "Noto Sans Bold 14");
  }
}

}  // namespace
}  // namespace quadrivo_test
