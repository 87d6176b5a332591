// Message boxes whatever their text: a text too tall for the screen scrolls
// inside a box that fits on it, a short one keeps the plain label, and an
// error's message reaches the box whole.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/text.h"
#include "platform/core/uncaught_error.h"
#include "platform/gtk/application.h"
#include "reader/forms/unit1.h"
#include "tests/gui/child_work_dir.h"
#include "tests/gui/gui_support.h"

namespace quadrivo_test {
namespace {

constexpr char kCodes[] = "sblgnt_2010/morphology.txt";
constexpr char kGreek[] = "sblgnt_2010/61-Mt.txt";
constexpr char kMorph[] = "sblgnt_2010/61-Mt-morphgnt.txt";

struct Box {
  std::string text;  // the dialog's "text" property
  std::string title;
  GtkMessageType type = GTK_MESSAGE_OTHER;
  bool markup = true;
  std::vector<int> responses;  // one per button, in order
  bool label_shown = false;    // the text stands in the dialog's own label
  bool has_view = false;       // the text stands in a scrolled view
  std::string view_text;
  bool view_scrolls = false;  // the view's text is taller than its window
  GdkRectangle frame{};       // the box on the screen, the window manager's frame included
};

// WaitFor one event at a time: a view lays a long text out in idle steps
// while its box is open, and draining them all first would wait for the
// whole layout.
bool StepUntil(const std::function<bool()>& done, int timeout_ms = 3000) {
  const gint64 until = g_get_monotonic_time() + gint64{timeout_ms} * 1000;
  while (!done()) {
    if (g_get_monotonic_time() > until) return false;
    if (gtk_events_pending())
      gtk_main_iteration_do(FALSE);
    else
      g_usleep(2000);
  }
  return true;
}

void FindTextView(GtkWidget* widget, gpointer found) {
  if (GTK_IS_TEXT_VIEW(widget) && gtk_widget_get_visible(widget)) *static_cast<GtkWidget**>(found) = widget;
  if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), FindTextView, found);
}

Box Inspect(GtkWidget* dialog, const std::string& text) {
  Box box;
  box.text = text;
  const gchar* title = gtk_window_get_title(GTK_WINDOW(dialog));
  box.title = title ? title : "";
  gboolean markup = TRUE;
  g_object_get(dialog, "message-type", &box.type, "use-markup", &markup, nullptr);
  box.markup = markup;
  GList* buttons = gtk_container_get_children(GTK_CONTAINER(gtk_dialog_get_action_area(GTK_DIALOG(dialog))));
  for (GList* l = buttons; l; l = l->next)
    box.responses.push_back(gtk_dialog_get_response_for_widget(GTK_DIALOG(dialog), GTK_WIDGET(l->data)));
  g_list_free(buttons);

  GList* texts =
      gtk_container_get_children(GTK_CONTAINER(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog))));
  GtkWidget* label = GTK_WIDGET(texts->data);
  g_list_free(texts);
  box.label_shown =
      GTK_IS_LABEL(label) && gtk_widget_get_visible(label) && gtk_label_get_text(GTK_LABEL(label)) == text;

  GtkWidget* view = nullptr;
  FindTextView(dialog, &view);
  if (view) {
    box.has_view = true;
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(buffer, &start, &end);
    gchar* shown = gtk_text_buffer_get_text(buffer, &start, &end, TRUE);
    box.view_text = shown;
    g_free(shown);
    GtkAdjustment* v = gtk_text_view_get_vadjustment(GTK_TEXT_VIEW(view));
    box.view_scrolls = StepUntil([&] {
      return gtk_adjustment_get_page_size(v) > 0 && gtk_adjustment_get_upper(v) > gtk_adjustment_get_page_size(v);
    });
  }
  GdkWindow* window = gtk_widget_get_window(dialog);
  StepUntil([&] { return !(gdk_window_get_state(window) & GDK_WINDOW_STATE_WITHDRAWN); });
  gdk_window_get_frame_extents(window, &box.frame);
  return box;
}

// Runs `action`, records the box it opens and presses its button for `response`.
Box Answer(const std::function<void()>& action, int response) {
  Box box;
  bool answered = false;
  AnswerNextDialog([&](GtkWidget* dialog, const std::string& text) {
    answered = true;
    box = Inspect(dialog, text);
    gtk_button_clicked(GTK_BUTTON(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), response)));
  });
  action();
  EXPECT_TRUE(WaitFor([&] { return answered && !OpenDialog(); }));
  return box;
}

void ExpectOnTheScreen(const Box& box) {
  GdkScreen* screen = gdk_screen_get_default();
  EXPECT_LE(box.frame.height, gdk_screen_get_height(screen));
  EXPECT_GE(box.frame.y, 0);
  EXPECT_LE(box.frame.y + box.frame.height, gdk_screen_get_height(screen));
  EXPECT_LE(box.frame.x + box.frame.width, gdk_screen_get_width(screen));
}

std::string NumberedLines(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "%s%06d N- noun, V- verb, RA article", i > 1 ? "\n" : "", i);
    text += line;
  }
  return text;
}

// One line of `bytes` bytes or a little more, blanks between its words.
std::string OneLongLine(std::size_t bytes) {
  std::string text;
  while (text.size() < bytes) text += "λόγος ";
  return text + "end";
}

TEST(MessageBox, CodesFitsTheBoxToTheScreenAndScrollsALongTable) {
  WorkDir dir("book");
  reader::TForm1& f = StartReader();
  struct Case {
    const char* name;
    std::string table;  // the file as written, and the text the box shows
    bool scrolled;
  };
  const std::vector<Case> kCases = {
      {"three lines", "N- noun\nV- verb\nRA article", false},
      {"30 lines", NumberedLines(30), false},
      {"80 lines, taller than the screen", NumberedLines(80), true},
      {"1,800 lines", NumberedLines(1800), true},
      {"120,000 lines", NumberedLines(120000), true},
      {"one line wrapping into hundreds", OneLongLine(20000), true},
      {"one line wrapping into thousands", OneLongLine(200000), true},
      {"markup, tabs and an invalid byte", "<b>N-</b> & noun\tx\xff\n" + NumberedLines(1800), true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    dir.Write(kCodes, c.table + "\n");
    const std::string shown = platform::SanitizeUTF8(c.table);
    Box box = Answer([&] { Click(f.MenuItem39); }, GTK_RESPONSE_OK);
    EXPECT_EQ(box.text, shown);
    EXPECT_EQ(box.title, "");
    EXPECT_EQ(box.type, GTK_MESSAGE_INFO);
    EXPECT_FALSE(box.markup);
    EXPECT_EQ(box.responses, std::vector<int>{GTK_RESPONSE_OK});
    ExpectOnTheScreen(box);
    EXPECT_EQ(box.label_shown, !c.scrolled);
    EXPECT_EQ(box.has_view, c.scrolled);
    if (c.scrolled) {
      EXPECT_TRUE(box.view_text == shown) << "the scrolled text differs from the table";
      EXPECT_TRUE(box.view_scrolls);
    }
    EXPECT_FALSE(platform::Application().Terminated());
  }
}

// The Greek pane of Matthew with 3,000 lines between the reference at the end
// of its line and the double-clicked word: the walk over the line ends puts
// them all into the reference, and its conversion error quotes them.
struct LongReference {
  std::string pane = "ΚΑΤΑ ΜΑΘΘΑΙΟΝ\nMat 1:1\n";
  std::string message = "\"1";
  LongReference() {
    for (int i = 0; i < 3000; ++i) {
      pane += "λόγος\n";
      message += "\nλόγος";
    }
    pane += "Βίβλος γενέσεως\n";
    message += "\nΒίβλος\" is an invalid integer";
  }
};

// Scrolls the pane to the first `word` and double-clicks it once it is laid out on screen.
void DoubleClickWord(reader::TForm1& f, const std::string& word) {
  const int at = platform::UTF8Pos(word, f.Memo3.Text(), 1) - 1;
  ASSERT_GE(at, 0) << word << " is not in the Greek pane";
  f.Memo3.SetSelStart(at);  // scrolls the word into view
  GtkTextView* view = GTK_TEXT_VIEW(f.Memo3.View());
  ASSERT_TRUE(WaitFor([&] {
    GtkTextIter iter;
    gtk_text_buffer_get_iter_at_offset(gtk_text_view_get_buffer(view), &iter, at);
    GdkRectangle place, shown;
    gtk_text_view_get_iter_location(view, &iter, &place);
    gtk_text_view_get_visible_rect(view, &shown);
    return place.height > 0 && place.y >= shown.y && place.y + place.height <= shown.y + shown.height;
  }));
  DoubleClickAt(f.Memo3.View(), at + 1);
}

TEST(MessageBox, ErrorWithAMessageOfThousandsOfLinesScrollsAndOKCarriesOn) {
  WorkDir dir("book");
  const LongReference greek;
  dir.Write(kGreek, greek.pane);
  reader::TForm1& f = StartReader();
  Click(f.MenuItem12);
  Box box = Answer([&] { DoubleClickWord(f, "γενέσεως"); }, platform::kErrorBoxOK);
  const std::string text = platform::UncaughtErrorText(greek.message);
  EXPECT_EQ(box.text, text);
  EXPECT_EQ(box.title, "Quadrivo");
  EXPECT_EQ(box.type, GTK_MESSAGE_ERROR);
  EXPECT_FALSE(box.markup);
  // In the order GTK lists them: Abort, then OK at the far end.
  EXPECT_EQ(box.responses, (std::vector<int>{platform::kErrorBoxAbort, platform::kErrorBoxOK}));
  ExpectOnTheScreen(box);
  EXPECT_FALSE(box.label_shown);
  EXPECT_TRUE(box.view_text == text) << "the scrolled text differs from the message";
  EXPECT_TRUE(box.view_scrolls);
  EXPECT_FALSE(platform::Application().Terminated());
  EXPECT_FALSE(f.MenuItem11.Visible());
  EXPECT_EQ(f.Memo3.SelText(), "γενέσεως");
}

TEST(MessageBoxDeathTest, AbortOnAScrolledErrorBoxEndsTheProgramWithStatusZero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const ChildWorkDir dir;
  EXPECT_EXIT(
      {
        ChildWorkDir::EnterInChild("book");
        const LongReference greek;
        std::ofstream(kGreek, std::ios::binary | std::ios::trunc) << greek.pane;
        reader::TForm1& f = StartReader();
        Click(f.MenuItem12);
        bool answered = false;
        AnswerNextDialog([&](GtkWidget* box, const std::string&) {
          answered = true;
          GtkWidget* view = nullptr;
          FindTextView(box, &view);
          gtk_dialog_response(GTK_DIALOG(box), view ? platform::kErrorBoxAbort : platform::kErrorBoxOK);
        });
        DoubleClickWord(f, "γενέσεως");
        WaitFor([&] { return answered && !OpenDialog(); });
        std::exit(7);
      },
      testing::ExitedWithCode(0), "");
}

TEST(MessageBox, ErrorMessageWithANulShowsItAsAReplacementCharacter) {
  WorkDir dir("book");
  // A line before the match whose chapter digits are a NUL and a 1.
  dir.Write(kMorph, std::string("01") + '\0' + "101 N- ----NSF- Βίβλος Βίβλος βίβλος βίβλος\n" + dir.Read(kMorph));
  reader::TForm1& f = StartReader();
  Click(f.MenuItem12);
  DialogLog dialogs;
  DoubleClickWord(f, "Βίβλος");
  ASSERT_TRUE(WaitFor([&] { return !dialogs.texts.empty(); }));
  EXPECT_THAT(dialogs.texts, testing::ElementsAre(platform::UncaughtErrorText("\"\uFFFD1\" is an invalid integer")));
  EXPECT_FALSE(f.MenuItem11.Visible());
}

}  // namespace
}  // namespace quadrivo_test
