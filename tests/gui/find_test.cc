// Edit > Find on the real window, with the real input box answered from inside
// its own loop, and both Edit dialogs closing without a new activation.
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

// A pane's selection as start and length in characters, not bytes: "Φάρες" below is ten bytes yet
// selects a length of 5. The equality and printing operators let EXPECT_EQ compare two selections
// and show both on failure.
struct Sel {
  int start, length;
  bool operator==(const Sel&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Sel& s) {
    return out << "{" << s.start << ", " << s.length << "}";
  }
};
constexpr Sel kKept{2, 1};  // what every pane holds before a search

// Puts kKept in all four panes and the focus in `focus`, then drains so the focus has landed
// before Find opens its box. A want of kKept then shows that the search left that pane alone, and
// a case with no match shows that the focus did not move.
void Preset(reader::TForm1& f, TMemo& focus) {
  for (TMemo* m : Panes(f)) {
    m->SetSelStart(kKept.start);
    m->SetSelLength(kKept.length);
  }
  focus.SetFocus();
  Drain();
}

Sel SelOf(const TMemo& m) { return {m.SelStart(), m.SelLength()}; }

GtkWidget* FocusOf(reader::TForm1& f) { return gtk_window_get_focus(GTK_WINDOW(f.Window())); }

TEST(Find, SelectsTheFirstOccurrenceInEachPaneThatHoldsIt) {
  WorkDir dir("book");
  reader::TForm1& f = StartWithMatthew();
  struct Case {
    const char* text;
    std::array<Sel, 4> want;  // Memo1 ... Memo4
    int focus;                // index of the pane that ends with the focus
  };
  const Case cases[] = {
      // English is searched before French, so French ends with the focus.
      {"Abraham", {{{51, 7}, {69, 7}, kKept, kKept}}, 0},
      {"Φάρες", {{kKept, kKept, {176, 5}, kKept}}, 2},  // five letters, ten bytes
      {"été", {{{149, 3}, kKept, kKept, kKept}}, 0},
      {"genealogy", {{kKept, {20, 9}, kKept, kKept}}, 1},
      {"Ζάρα", {{kKept, kKept, {190, 4}, {46, 4}}}, 3},
      {" ", {{{3, 1}, {3, 1}, {4, 1}, {3, 1}}}, 3},
      {"1:1", {{{0, 3}, {0, 3}, {18, 3}, {0, 3}}}, 3},
      // Case, accents and their composition all count: nothing is found and
      // the focus stays in the Greek pane, where it was.
      {"abraham", {{kKept, kKept, kKept, kKept}}, 2},
      {"ABRAHAM", {{kKept, kKept, kKept, kKept}}, 2},
      {"ete", {{kKept, kKept, kKept, kKept}}, 2},
      {"e\xCC\x81te\xCC\x81", {{kKept, kKept, kKept, kKept}}, 2},  // é as e + U+0301
      {"Φαρες", {{kKept, kKept, kKept, kKept}}, 2},
      {"3:1", {{kKept, kKept, kKept, kKept}}, 2},
  };
  // Each case starts with the focus in Memo3, index 2. The expected focus is the last pane with a
  // match in the search's order, which puts Memo4 after Memo3: "Ζάρα" is in both, and index 3 ends
  // with the focus.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Preset(f, f.Memo3);
    Find(f, c.text);
    auto panes = Panes(f);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i + 1);
      EXPECT_EQ(SelOf(*panes[i]), c.want[i]);
      // Only a pane that moved has its text checked, since kKept selects whatever character sits
      // at offset 2.
      if (c.want[i] != kKept) {
        EXPECT_EQ(panes[i]->SelText(), c.text);
      }
    }
    EXPECT_EQ(FocusOf(f), panes[c.focus]->View());
    // The window may name its focus widget before the view itself reports keyboard focus, so that
    // is waited for as well.
    EXPECT_TRUE(WaitFor([&] { return gtk_widget_has_focus(panes[c.focus]->View()); }));
  }
}

TEST(Find, AcceptsTheEntryAndSearchesTheDefaultOtherwise) {
  WorkDir dir("book");
  reader::TForm1& f = StartWithMatthew();
  struct Case {
    End end;
    const char* typed;
    Sel french, greek;
  };
  // The box's default is "1:1", so every way of ending it other than accepting searches that:
  // Memo1 gets {0, 3} and Memo3 {18, 3}, as in the first test's "1:1" case. An accepted "Abraham"
  // moves Memo1 to {51, 7} and leaves the Greek pane alone.
  const Case cases[] = {
      {End::kOkButton, "Abraham", {51, 7}, kKept},
      {End::kEnter, "Abraham", {51, 7}, kKept},
      {End::kOkButton, "", kKept, kKept},  // an emptied entry does nothing
      {End::kCancelButton, "Abraham", {0, 3}, {18, 3}},
      {End::kEscape, "Abraham", {0, 3}, {18, 3}},
      {End::kCloseBox, "Abraham", {0, 3}, {18, 3}},
      {End::kDestroyed, "Abraham", {0, 3}, {18, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.end));
    SCOPED_TRACE(c.typed);
    Preset(f, f.Memo2);
    std::string title, prompt, initial;
    int off_centre = -1;  // pixels between the box's centre and the screen's
    int looks = 0;
    // The answer is a named std::function declared before its lambda, so the lambda can capture it
    // by reference and hand itself to AnswerNextDialog again.
    std::function<void(GtkWidget*, const std::string&)> answer = [&](GtkWidget* box, const std::string&) {
      gint x = 0, y = 0, w = 0, h = 0;
      gtk_window_get_position(GTK_WINDOW(box), &x, &y);
      gtk_window_get_size(GTK_WINDOW(box), &w, &h);
      GdkScreen* screen = gtk_widget_get_screen(box);
      // The larger of the horizontal and vertical gaps between centres: a 400 by 150 box at (760,
      // 465) on a 1920 by 1080 screen is centred at (960, 540), off by 0. Past 30 pixels the
      // answer polls again, up to 99 more times, then ends the box anyway so the expectation below
      // reports it.
      off_centre = std::max(std::abs(x + w / 2 - gdk_screen_get_width(screen) / 2),
                            std::abs(y + h / 2 - gdk_screen_get_height(screen) / 2));
      // The window manager may place the box a moment after it is mapped.
      if (off_centre > 30 && ++looks < 100) return AnswerNextDialog(answer);
      title = gtk_window_get_title(GTK_WINDOW(box));
      prompt = gtk_label_get_text(GTK_LABEL(FindChild(box, GTK_TYPE_LABEL)));
      GtkEntry* entry = EntryOf(box);
      initial = gtk_entry_get_text(entry);
      gtk_entry_set_text(entry, c.typed);
      gtk_widget_grab_focus(GTK_WIDGET(entry));
      EndDialog(box, c.end);
    };
    // The answer runs from a timeout inside the box's own loop, so it has to be queued before the
    // click that opens the box; once Click returns, no modal dialog may remain open.
    AnswerNextDialog(answer);
    Click(f.MenuItem6);
    EXPECT_EQ(OpenDialog(), nullptr);
    EXPECT_EQ(title, "Find text or reference");
    EXPECT_EQ(prompt, "Find:");
    EXPECT_EQ(initial, "1:1");
    EXPECT_GE(off_centre, 0);
    EXPECT_LE(off_centre, 30);  // room for a window manager's title bar
    EXPECT_EQ(SelOf(f.Memo1), c.french);
    EXPECT_EQ(SelOf(f.Memo3), c.greek);
  }
}

TEST(Find, IsPlainTextCountingEveryLineBreakCharacter) {
  WorkDir dir;
  reader::TForm1& f = StartReader();
  dir.Write("fr.txt", "13:1 a\n3:1 b\n");
  dir.Write("en.txt", "3:10 x\n3:1 y\n");
  dir.Write("gr.txt", "Mat 1:1\tα\r\nMat 3:1\tβ\r\n");
  dir.Write("app.txt", "1:1 α\r\n1:2 β 3:1");  // the match ends the pane's text
  reader::LoadPanes("fr.txt", "en.txt", "gr.txt", "app.txt");
  Find(f, "3:1");
  // "13:1" holds "3:1" at offset 1, ahead of the next line's "3:1": the search does not look for
  // whole references.
  EXPECT_EQ(SelOf(f.Memo1), (Sel{1, 3}));
  EXPECT_EQ(SelOf(f.Memo2), (Sel{0, 3}));
  // "Mat 1:1\tα" is nine characters, and "\r" and "\n" count one each, so the second line starts
  // at 11 and its "3:1" at 15.
  EXPECT_EQ(SelOf(f.Memo3), (Sel{15, 3}));
  EXPECT_EQ(SelOf(f.Memo4), (Sel{13, 3}));
  EXPECT_EQ(f.Memo4.SelStart() + f.Memo4.SelLength(), platform::UTF8Length(f.Memo4.Text()));
  EXPECT_EQ(FocusOf(f), f.Memo4.View());
}

TEST(Find, EmptyPanesFindNothing) {
  WorkDir dir;
  reader::TForm1& f = StartReader();
  f.Memo2.SetFocus();
  Find(f, "1:1");
  for (TMemo* m : Panes(f)) EXPECT_EQ(SelOf(*m), (Sel{0, 0}));
  EXPECT_EQ(FocusOf(f), f.Memo2.View());
}

TEST(Find, StartsAgainFromTheTopEachTime) {
  WorkDir dir("book");
  reader::TForm1& f = StartWithMatthew();
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    Find(f, "Mat");  // three times in the Greek pane
    EXPECT_EQ(SelOf(f.Memo3), (Sel{14, 3}));
  }
}

TEST(Find, KeepsEverySelectionWhenAnotherOwnerTakesPrimary) {
  WorkDir dir("book");
  reader::TForm1& f = StartWithMatthew();
  Find(f, "1:1");
  gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_PRIMARY), "elsewhere", -1);
  KeepRunningFor(50);
  const std::array<Sel, 4> want{{{0, 3}, {0, 3}, {18, 3}, {0, 3}}};
  auto panes = Panes(f);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(SelOf(*panes[i]), want[i]) << "Memo" << i + 1;
}

// Top and bottom of the caret's line against the visible part of the view.
struct LineInView {
  int line_top, line_bottom, view_top, view_bottom;
};

LineInView CaretLine(TMemo& m) {
  GtkTextView* view = GTK_TEXT_VIEW(m.View());
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(view);
  GtkTextIter caret;
  gtk_text_buffer_get_iter_at_mark(buffer, &caret, gtk_text_buffer_get_insert(buffer));
  gint y = 0, height = 0;
  gtk_text_view_get_line_yrange(view, &caret, &y, &height);
  GdkRectangle visible;
  gtk_text_view_get_visible_rect(view, &visible);
  return {y, y + height, visible.y, visible.y + visible.height};
}

TEST(Find, ScrollsTheCaretLineToTheBottomEdge) {
  WorkDir dir;
  reader::TForm1& f = StartReader();
  std::string lines;
  for (int i = 0; i < 300; ++i) lines += "line " + std::to_string(i) + "\n";
  f.Memo1.SetText(lines + "needle\n" + lines);
  f.Memo2.SetText("line\nneedle\n" + lines);
  Drain();
  Find(f, "needle");
  ASSERT_EQ(f.Memo1.SelText(), "needle");
  ASSERT_EQ(f.Memo2.SelText(), "needle");
  // Scrolling can land only after the view lays its lines out, hence the wait. view_top above 0
  // shows that Memo1 scrolled, and the caret line's bottom within a pixel of the view's bottom
  // shows where it landed.
  EXPECT_TRUE(WaitFor([&] {
    LineInView l = CaretLine(f.Memo1);
    return l.view_top > 0 && std::abs(l.line_bottom - l.view_bottom) <= 1;
  }));
  LineInView near_top = CaretLine(f.Memo2);
  EXPECT_EQ(near_top.view_top, 0);
  EXPECT_LT(near_top.line_bottom, near_top.view_bottom);
}

TEST(FindAndFont, ClosingTheirDialogsDoesNotActivateTheWindowAgain) {
  WorkDir dir("book");
  reader::TForm1& f = StartWithMatthew();
  f.SetLeft(300);
  f.SetTop(260);
  ASSERT_TRUE(WaitFor([&] { return f.Left() == 300 && f.Top() == 260; }));
  // The window is moved and MenuItem11 shown before the settings file exists. After both dialogs,
  // the position, the item, the selections and the font must still be the ones set here and by the
  // dialogs.
  f.MenuItem11.SetVisible(true);
  // A settings file that a new activation would restore.
  dir.Write("quadrivo.ini", "10\n20\n700\n500\nDejaVu Sans\n20\n\n\n\n\n\n\n5\n5\n5\n5\n");
  Find(f, "Abraham");
  ChooseFont(f, "Noto Sans Bold 13");
  KeepRunningFor(100);  // no new activation
  EXPECT_EQ(f.Left(), 300);
  EXPECT_EQ(f.Top(), 260);
  EXPECT_TRUE(f.MenuItem11.Visible());
  EXPECT_EQ(SelOf(f.Memo1), (Sel{51, 7}));
  EXPECT_EQ(SelOf(f.Memo2), (Sel{69, 7}));
  EXPECT_EQ(f.Memo1.Font().Name(), "Noto Sans");
  EXPECT_EQ(f.Memo1.Font().Size(), 13);
  EXPECT_EQ(f.Caption(), "Quadrivo: esvnt_2016/40_matthew.txt");
}

}  // namespace
}  // namespace quadrivo_test
