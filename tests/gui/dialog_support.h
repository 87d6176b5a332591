// Driving the program's own dialogs: the input box of Edit > Find, the font
// chooser and the message boxes, answered from inside their loops, what a
// message box shows, and the keys and buttons that end them.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <vector>

#include "reader/forms/unit1.h"

namespace quadrivo_test {

// The first widget of `type` under `widget`, outside the buttons.
GtkWidget* FindChild(GtkWidget* widget, GType type);
GtkEntry* EntryOf(GtkWidget* box);

// What a message box showed while it was open.
struct ShownBox {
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

// Runs `action`, records the message box it opens and presses its button for
// `response`; `plain` also measures a bare message dialog with its text, which
// takes long for a long text.
ShownBox AnswerBox(const std::function<void()>& action, int response, bool plain = false);

// The scrolled view that shows a message box's text, or nullptr.
GtkWidget* ScrolledView(GtkWidget* box);

// Clicks the dialog's button for `response`.
void PressButton(GtkWidget* dialog, int response);

// A key press as the keyboard sends it to the window with the focus.
void PressKey(GtkWidget* window, guint keyval);

// The ways a user ends a dialog, and the one that ends `dialog` as `end` says.
enum class End { kOkButton, kEnter, kCancelButton, kEscape, kCloseBox, kDestroyed };
void EndDialog(GtkWidget* dialog, End end);

// Edit > Find with `text` typed over the default and OK pressed.
void Find(reader::TForm1& f, const std::string& text);

// Edit > Font, answered with `name` set in the chooser and OK; `shown` gets
// the font the chooser opened on.
void ChooseFont(reader::TForm1& f, const std::string& name, std::string* shown = nullptr);

}  // namespace quadrivo_test
