// Driving the program's own dialogs: the input box of Edit > Find and the
// font chooser, answered from inside their loops, and the keys and buttons
// that end them.
#pragma once

#include <gtk/gtk.h>

#include <string>

#include "reader/forms/unit1.h"

namespace quadrivo_test {

// The first widget of `type` under `widget`, outside the buttons.
GtkWidget* FindChild(GtkWidget* widget, GType type);
GtkEntry* EntryOf(GtkWidget* box);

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
