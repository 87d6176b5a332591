// Help > About and Help > Help: their texts as the real message box shows
// them, and the window as it stands once the box is closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gtk/application.h"
#include "reader/core/help_texts.h"
#include "reader/forms/unit1.h"
#include "tests/gui/dialog_support.h"
#include "tests/gui/gui_support.h"

namespace quadrivo_test {
namespace {

// The fields start at values the tests reject (type GTK_MESSAGE_OTHER, markup on, no default OK),
// so a box whose handler never ran cannot pass by accident.
struct Box {
  std::string text, title;
  GtkMessageType type = GTK_MESSAGE_OTHER;
  bool markup = true;
  std::vector<int> responses;  // one per button, in order
  bool ok_is_default = false;
};

// Chooses `item`, records the box it shows, and ends that box as `end` says.
Box Show(platform::TMenuItem& item, End end = End::kOkButton) {
  Box box;
  bool answered = false;
  // The handler is registered before Click so that it is in place when the item shows its box. It
  // reads every field while the dialog still exists and only then ends it.
  AnswerNextDialog([&](GtkWidget* dialog, const std::string& text) {
    answered = true;
    box.text = text;
    // gtk_window_get_title gives null for an untitled window, and a std::string cannot be built
    // from null, so that case becomes the empty title the tests expect.
    box.title = gtk_window_get_title(GTK_WINDOW(dialog)) ? gtk_window_get_title(GTK_WINDOW(dialog)) : "";
    gboolean markup = TRUE;
    // use-markup is a gboolean property, so it is read into a local before being stored in the
    // bool field.
    g_object_get(dialog, "message-type", &box.type, "use-markup", &markup, nullptr);
    box.markup = markup;
    // The list from gtk_container_get_children belongs to the caller and is freed below; the
    // buttons in it are not.
    GList* buttons = gtk_container_get_children(GTK_CONTAINER(gtk_dialog_get_action_area(GTK_DIALOG(dialog))));
    for (GList* l = buttons; l; l = l->next) {
      GtkWidget* button = GTK_WIDGET(l->data);
      // A child added without a response id reports GTK_RESPONSE_NONE, so it still adds an entry
      // and breaks the one-OK comparisons.
      int response = gtk_dialog_get_response_for_widget(GTK_DIALOG(dialog), button);
      box.responses.push_back(response);
      if (response == GTK_RESPONSE_OK) box.ok_is_default = gtk_widget_has_default(button);
    }
    g_list_free(buttons);
    EndDialog(dialog, end);
  });
  Click(item);
  EXPECT_TRUE(answered);
  // Whatever `end` was, no dialog may still be open once the click has returned.
  EXPECT_EQ(OpenDialog(), nullptr);
  return box;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  // getline splits at LF only and yields no empty line after a final LF, so a CR would stay inside
  // its line.
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(HelpAndAbout, EachShowsItsTextInAPlainInformationBox) {
  WorkDir dir;
  reader::TForm1& f = StartReader();  // no settings file, no book
  struct Case {
    const char* name;
    platform::TMenuItem* item;
    std::string want;
  };
  const Case cases[] = {
      {"Help", &f.MenuItem10, reader::kHelpText},
      {"About", &f.MenuItem9, reader::kAboutText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Box box = Show(*c.item);
    EXPECT_EQ(box.text, c.want);
    EXPECT_EQ(box.title, "");
    EXPECT_EQ(box.type, GTK_MESSAGE_INFO);
    EXPECT_FALSE(box.markup);
    EXPECT_EQ(box.responses, std::vector<int>{GTK_RESPONSE_OK});
    EXPECT_TRUE(box.ok_is_default);
    // Six lines joined by five line feeds, nothing after the last one.
    EXPECT_EQ(std::count(box.text.begin(), box.text.end(), '\n'), 5);
    // No CR, no empty line and no final LF together mean the five LFs split the text into exactly
    // six non-empty lines.
    EXPECT_EQ(box.text.find('\r'), std::string::npos);
    EXPECT_EQ(box.text.find("\n\n"), std::string::npos);
    EXPECT_NE(box.text.back(), '\n');
  }
}

TEST(HelpAndAbout, AboutGivesContactBuildAndTheThreeCreditsInOrder) {
  WorkDir dir;
  reader::TForm1& f = StartReader();
  std::vector<std::string> lines = Lines(Show(f.MenuItem9).text);
  ASSERT_EQ(lines.size(), 6u);
  const std::vector<std::vector<std::string>> must_hold{
      {"freeware", "@", "July 2021"},
      {"g++"},
      {"ESV", "2016", "Crossway Bibles"},
      {"NEG", "Nouvelle édition de Genève", "1997"},  // as the French pane's hint spells it
      {"GNT", "2010", "Society of Biblical Literature"},
      {},
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    for (const std::string& piece : must_hold[i]) EXPECT_NE(lines[i].find(piece), std::string::npos) << piece;
  }
  // The Geneva Bible Society, under its French or its English name.
  EXPECT_TRUE(lines[3].find("Société Biblique de Genève") != std::string::npos ||
              lines[3].find("Geneva Bible Society") != std::string::npos);
  EXPECT_EQ(lines[0].back(), '.');
  EXPECT_EQ(lines[5], "Permissions have not been obtained.");
}

TEST(HelpAndAbout, ChoosingAgainShowsTheSameBoxHoweverTheLastOneClosed) {
  WorkDir dir;
  reader::TForm1& f = StartReader();
  for (platform::TMenuItem* item : {&f.MenuItem10, &f.MenuItem9}) {
    SCOPED_TRACE(item->Caption());
    Box first = Show(*item);
    // Each way of closing is followed by another Show, so a box closed from the title bar or
    // destroyed outright must not stop the item from showing the same box again.
    for (End end : {End::kOkButton, End::kCloseBox, End::kDestroyed}) {
      Box again = Show(*item, end);
      EXPECT_EQ(again.text, first.text);
      EXPECT_EQ(again.responses, first.responses);
    }
  }
  EXPECT_FALSE(platform::Application().Terminated());
}

TEST(HelpAndAbout, ClosingTheBoxDoesNotActivateTheWindowAgain) {
  WorkDir dir("book");
  reader::TForm1& f = StartReader();
  Click(f.MenuItem12);
  f.SetLeft(320);
  f.SetTop(240);
  // The move may not take effect at once, so the test waits until Left and Top report the new
  // place before changing more.
  ASSERT_TRUE(WaitFor([&] { return f.Left() == 320 && f.Top() == 240; }));
  f.MenuItem11.SetVisible(true);
  f.MenuItem11.SetCaption("Mat 1:1 N- ----NSF- Βίβλος Βίβλος βίβλος βίβλος. Gloss: book");
  f.Memo3.SetSelStart(25);
  f.Memo3.SetSelLength(6);
  // A settings file that a new activation would restore.
  dir.Write("quadrivo.ini", "10\n20\n700\n500\nDejaVu Sans\n20\n\n\n\n\n\n\n5\n5\n5\n5\n");
  Show(f.MenuItem10);
  Show(f.MenuItem9, End::kCloseBox);
  // Gives any delayed activation time to run before the state is checked.
  KeepRunningFor(100);  // no new activation
  EXPECT_EQ(f.Left(), 320);
  EXPECT_EQ(f.Top(), 240);
  EXPECT_TRUE(f.MenuItem11.Visible());
  EXPECT_EQ(f.MenuItem11.Caption(), "Mat 1:1 N- ----NSF- Βίβλος Βίβλος βίβλος βίβλος. Gloss: book");
  EXPECT_EQ(f.Memo3.SelStart(), 25);
  EXPECT_EQ(f.Memo3.SelLength(), 6);
  EXPECT_EQ(f.Memo1.Font().Name(), "Noto Sans Light");
  EXPECT_EQ(f.Caption(), "Quadrivo: esvnt_2016/40_matthew.txt");
  EXPECT_EQ(platform::Application().ActiveForm(), &f);
}

}  // namespace
}  // namespace quadrivo_test
