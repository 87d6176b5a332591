// Message boxes whatever their text: a text too tall for the screen scrolls
// inside a box that fits on it, a word too wide for it breaks at any
// character, a short text keeps the plain label and its size, and an error's
// message reaches the box whole.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/text.h"
#include "platform/core/uncaught_error.h"
#include "platform/gtk/application.h"
#include "platform/gtk/dialogs.h"
#include "reader/core/help_texts.h"
#include "reader/forms/unit1.h"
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
  PangoWrapMode label_wrap = PANGO_WRAP_WORD;
  std::vector<GtkWrapMode> view_wraps;  // each paragraph's in the view
  GdkRectangle frame{};                 // the box on the screen, the window manager's frame included
  GtkAllocation allocation{};
  GdkRectangle button{};   // the answered button on the screen
  GdkRectangle monitor{};  // the monitor the box stands on
  GtkRequisition request{};
  GtkRequisition plain_request{};  // a bare message dialog's with the same text and buttons, when asked for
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

// How each paragraph of the view wraps.
std::vector<GtkWrapMode> ParagraphWraps(GtkTextView* view) {
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(view);
  std::vector<GtkWrapMode> wraps;
  for (int line = 0; line < gtk_text_buffer_get_line_count(buffer); ++line) {
    GtkTextIter start;
    gtk_text_buffer_get_iter_at_line(buffer, &start, line);
    GtkTextAttributes* values = gtk_text_view_get_default_attributes(view);
    gtk_text_iter_get_attributes(&start, values);
    wraps.push_back(values->wrap_mode);
    gtk_text_attributes_unref(values);
  }
  return wraps;
}

// The size request of a message dialog built the plain way, with nothing
// fitted to the screen: the text in its own label, the box's buttons.
GtkRequisition PlainRequest(GtkWidget* dialog, GtkMessageType type, const std::string& text) {
  GtkWidget* plain = gtk_message_dialog_new(gtk_window_get_transient_for(GTK_WINDOW(dialog)), GTK_DIALOG_MODAL, type,
                                            GTK_BUTTONS_NONE, "%s", text.c_str());
  gtk_dialog_add_button(GTK_DIALOG(plain), GTK_STOCK_OK, GTK_RESPONSE_OK);
  if (type == GTK_MESSAGE_ERROR) gtk_dialog_add_button(GTK_DIALOG(plain), "_Abort", platform::kErrorBoxAbort);
  GtkRequisition size;
  gtk_widget_size_request(plain, &size);
  gtk_widget_destroy(plain);
  return size;
}

Box Inspect(GtkWidget* dialog, const std::string& text, int response, bool plain) {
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
  box.label_wrap = gtk_label_get_line_wrap_mode(GTK_LABEL(label));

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
    box.view_wraps = ParagraphWraps(GTK_TEXT_VIEW(view));
  }
  GdkWindow* window = gtk_widget_get_window(dialog);
  StepUntil([&] { return !(gdk_window_get_state(window) & GDK_WINDOW_STATE_WITHDRAWN); });
  gdk_window_get_frame_extents(window, &box.frame);
  gtk_widget_get_allocation(dialog, &box.allocation);
  GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), response);
  GtkAllocation place;
  gtk_widget_get_allocation(button, &place);
  gint x = 0, y = 0;
  gdk_window_get_origin(gtk_widget_get_window(button), &x, &y);
  box.button = {x + place.x, y + place.y, place.width, place.height};
  GdkScreen* screen = gtk_widget_get_screen(dialog);
  gdk_screen_get_monitor_geometry(screen, gdk_screen_get_monitor_at_window(screen, window), &box.monitor);
  gtk_widget_size_request(dialog, &box.request);
  if (plain) box.plain_request = PlainRequest(dialog, box.type, text);
  return box;
}

// Runs `action`, records the box it opens and presses its button for
// `response`; `plain` also measures a bare message dialog with its text, which
// takes long for a long text.
Box Answer(const std::function<void()>& action, int response, bool plain = false) {
  Box box;
  bool answered = false;
  AnswerNextDialog([&](GtkWidget* dialog, const std::string& text) {
    answered = true;
    box = Inspect(dialog, text, response, plain);
    gtk_button_clicked(GTK_BUTTON(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), response)));
  });
  action();
  EXPECT_TRUE(WaitFor([&] { return answered && !OpenDialog(); }));
  return box;
}

bool Inside(const GdkRectangle& r, const GdkRectangle& area) {
  return r.width > 0 && r.height > 0 && r.x >= area.x && r.y >= area.y && r.x + r.width <= area.x + area.width &&
         r.y + r.height <= area.y + area.height;
}

std::string Print(const GdkRectangle& r) {
  return std::to_string(r.width) + "x" + std::to_string(r.height) + " at " + std::to_string(r.x) + "," +
         std::to_string(r.y);
}

// The box, its frame and the button that answers it all within the monitor.
void ExpectOnTheScreen(const Box& box) {
  EXPECT_LE(box.allocation.width, box.monitor.width);
  EXPECT_LE(box.allocation.height, box.monitor.height);
  EXPECT_TRUE(Inside(box.frame, box.monitor)) << "the box at " << Print(box.frame) << " on " << Print(box.monitor);
  EXPECT_TRUE(Inside(box.button, box.monitor)) << "its button at " << Print(box.button) << " on " << Print(box.monitor);
}

// A box that fits the screen as a plain message dialog stays one.
void ExpectPlain(const Box& box) {
  EXPECT_TRUE(box.label_shown);
  EXPECT_FALSE(box.has_view);
  EXPECT_EQ(box.label_wrap, PANGO_WRAP_WORD);
  EXPECT_EQ(box.request.width, box.plain_request.width);
  EXPECT_EQ(box.request.height, box.plain_request.height);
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

std::string Letters(std::size_t n) { return std::string(n, 'x'); }

enum class Shape {
  kPlain,     // the dialog's own label, as a bare message dialog has it
  kBroken,    // the label, breaking a word too wide for the screen at any character
  kScrolled,  // a scrolled view
};

TEST(MessageBox, CodesFitsTheBoxToTheScreenWhateverTheTable) {
  WorkDir dir("book");
  reader::TForm1& f = StartReader();
  struct Case {
    const char* name;
    std::string table;  // the file as written, and the text the box shows
    Shape shape;
  };
  const std::vector<Case> kCases = {
      {"three lines", "N- noun\nV- verb\nRA article", Shape::kPlain},
      {"30 lines", NumberedLines(30), Shape::kPlain},
      {"a word of 120 letters", "N- " + Letters(120) + " noun", Shape::kPlain},
      {"80 lines, taller than the screen", NumberedLines(80), Shape::kScrolled},
      {"1,800 lines", NumberedLines(1800), Shape::kScrolled},
      {"120,000 lines", NumberedLines(120000), Shape::kScrolled},
      {"one line wrapping into hundreds", OneLongLine(20000), Shape::kScrolled},
      {"one line wrapping into thousands", OneLongLine(200000), Shape::kScrolled},
      {"markup, tabs and an invalid byte", "<b>N-</b> & noun\tx\xff\n" + NumberedLines(1800), Shape::kScrolled},
      {"a word of 1,000 letters", Letters(1000), Shape::kBroken},
      {"a word of 2,000 letters among short lines", "N- noun\n" + Letters(2000) + "\nV- verb", Shape::kBroken},
      {"a word of 65,000 letters", Letters(65000), Shape::kScrolled},
      {"a word of 66,000 letters", Letters(66000), Shape::kScrolled},
      {"a word of 200,000 Greek letters", std::string(100000, 'x') + "λόγος" + std::string(100000, 'x'),
       Shape::kScrolled},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    dir.Write(kCodes, c.table + "\n");
    const std::string shown = platform::SanitizeUTF8(c.table);
    Box box = Answer([&] { Click(f.MenuItem39); }, GTK_RESPONSE_OK, c.shape == Shape::kPlain);
    EXPECT_EQ(box.text, shown);
    EXPECT_EQ(box.title, "");
    EXPECT_EQ(box.type, GTK_MESSAGE_INFO);
    EXPECT_FALSE(box.markup);
    EXPECT_EQ(box.responses, std::vector<int>{GTK_RESPONSE_OK});
    ExpectOnTheScreen(box);
    switch (c.shape) {
      case Shape::kPlain:
        ExpectPlain(box);
        break;
      case Shape::kBroken:
        EXPECT_TRUE(box.label_shown);
        EXPECT_FALSE(box.has_view);
        EXPECT_EQ(box.label_wrap, PANGO_WRAP_WORD_CHAR);
        break;
      case Shape::kScrolled:
        EXPECT_FALSE(box.label_shown);
        ASSERT_TRUE(box.has_view);
        EXPECT_TRUE(box.view_text == shown) << "the scrolled text differs from the table";
        EXPECT_TRUE(box.view_scrolls);
        break;
    }
    EXPECT_FALSE(platform::Application().Terminated());
  }
}

// Help > Help and a short error keep the plain dialog at its size.
TEST(MessageBox, ShortTextsKeepThePlainBox) {
  WorkDir dir("book");
  dir.Remove(kCodes);
  reader::TForm1& f = StartReader();
  Box help = Answer([&] { Click(f.MenuItem10); }, GTK_RESPONSE_OK, true);
  EXPECT_EQ(help.text, reader::kHelpText);
  ExpectOnTheScreen(help);
  ExpectPlain(help);
  Box error = Answer([&] { Click(f.MenuItem39); }, platform::kErrorBoxOK, true);
  EXPECT_EQ(error.text, platform::UncaughtErrorText("File not found"));
  EXPECT_EQ(error.type, GTK_MESSAGE_ERROR);
  ExpectOnTheScreen(error);
  ExpectPlain(error);
}

// In the scrolled view a paragraph holding a word of thousands of letters
// wraps at any character, each other one at its words, whichever line ends
// stand before it.
TEST(MessageBox, OnlyAParagraphWithAHugeWordWrapsAtAnyCharacter) {
  WorkDir dir("book");
  StartReader();
  const std::string text = platform::ReplaceAll(NumberedLines(100), "\n", "\r\n") + "\r\nCR LF\rCR\u2029U+2029\n" +
                           Letters(5000) + " and words\n" + OneLongLine(5000) + "\r\n" + Letters(2000) + "\u2029end";
  Box box = Answer([&] { platform::ShowMessage(text); }, GTK_RESPONSE_OK);
  ASSERT_TRUE(box.has_view);
  EXPECT_TRUE(box.view_text == text);
  std::vector<GtkWrapMode> want(100, GTK_WRAP_WORD_CHAR);
  want.insert(want.end(), {GTK_WRAP_WORD_CHAR, GTK_WRAP_WORD_CHAR, GTK_WRAP_WORD_CHAR, GTK_WRAP_CHAR,
                           GTK_WRAP_WORD_CHAR, GTK_WRAP_CHAR, GTK_WRAP_WORD_CHAR});
  EXPECT_EQ(box.view_wraps, want);
}

// The Greek pane of Matthew with `between` after the reference "1:1" and
// before the line of the double-clicked word: with no blank in it, the walk
// takes it all into the reference, and its conversion error quotes it.
struct LongReference {
  std::string pane, message;
  explicit LongReference(const std::string& between)
      : pane("ΚΑΤΑ ΜΑΘΘΑΙΟΝ\nMat 1:1" + between + "\nΒίβλος γενέσεως\n"),
        message("\"1" + between + "\nΒίβλος\" is an invalid integer") {}
};

std::string ThousandsOfLines() {
  std::string lines;
  for (int i = 0; i < 3000; ++i) lines += "\nλόγος";
  return lines;
}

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

TEST(MessageBox, ErrorBoxFitsTheScreenWhateverTheMessageAndOKCarriesOn) {
  WorkDir dir("book");
  reader::TForm1& f = StartReader();
  struct Case {
    const char* name;
    std::string between;
    Shape shape;
  };
  const std::vector<Case> kCases = {
      {"3,000 lines", ThousandsOfLines(), Shape::kScrolled},
      {"a word of 2,000 letters", Letters(2000), Shape::kBroken},
      {"a word of 8,000 letters", Letters(8000), Shape::kScrolled},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const LongReference greek(c.between);
    dir.Write(kGreek, greek.pane);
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
    EXPECT_EQ(box.label_shown, c.shape == Shape::kBroken);
    if (c.shape == Shape::kBroken) {
      EXPECT_EQ(box.label_wrap, PANGO_WRAP_WORD_CHAR);
    }
    if (c.shape == Shape::kScrolled) {
      EXPECT_TRUE(box.view_text == text) << "the scrolled text differs from the message";
      EXPECT_TRUE(box.view_scrolls);
    }
    EXPECT_FALSE(platform::Application().Terminated());
    EXPECT_FALSE(f.MenuItem11.Visible());
    EXPECT_EQ(f.Memo3.SelText(), "γενέσεως");
  }
}

TEST(MessageBoxDeathTest, AbortOnAScrolledErrorBoxEndsTheProgramWithStatusZero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  WorkDir dir("book");
  const LongReference greek(ThousandsOfLines());
  dir.Write(kGreek, greek.pane);
  EXPECT_EXIT(
      {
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
