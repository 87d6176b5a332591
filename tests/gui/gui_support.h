// Driving the real windows in-process: the main window under test, events
// drained after each action, modal dialogs answered from a timeout, the bell
// counted on standard output.
#pragma once

#include <gtk/gtk.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "reader/forms/unit1.h"
#include "tests/support/scoped_temp_dir.h"

namespace quadrivo_test {

// Runs every pending event, idle work included.
void Drain();

// Keeps the event loop running for `ms` milliseconds: only for checks that
// something does not happen (a second activation, a window shown); wait for
// what should happen with WaitFor.
void KeepRunningFor(int ms);

// Drains events until `done` holds or `timeout_ms` passes; returns `done()`.
bool WaitFor(const std::function<bool()>& done, int timeout_ms = 3000);

// A scratch working directory for one test: the process works inside it
// until the object dies. `fixture` (a folder under tests/fixtures) is copied in.
class WorkDir : public ScopedTempDir {
 public:
  explicit WorkDir(const std::string& fixture = "");
  ~WorkDir();

 private:
  std::string previous_;
};

// Standard output goes to a file while the object lives; Bells() counts BEL.
class StdoutCapture {
 public:
  StdoutCapture();
  ~StdoutCapture();
  int Bells() const;

 private:
  int saved_ = -1;
  std::string file_;
};

// The application as main.cpp builds it, with the main window shown and
// activated. Call once per test (each test runs in its own process).
reader::TForm1& StartReader();

// Files > Open > Matthew, and the two steps together.
void OpenMatthew(reader::TForm1& f);
reader::TForm1& StartWithMatthew();

// The one modal dialog now open, or nullptr.
GtkWidget* OpenDialog();

// Answers the next modal dialog from inside its own loop: `answer` gets the
// dialog and must end it (gtk_dialog_response). The text of a message box is
// passed along. Returns at once; the answer runs when the dialog shows.
void AnswerNextDialog(std::function<void(GtkWidget* dialog, const std::string& text)> answer);

// The primary text of a message dialog.
std::string DialogText(GtkWidget* dialog);

// Queues a button-1 event of `type` at x, y of `window`, as the X server
// would deliver it.
void PutButtonEvent(GdkEventType type, GdkWindow* window, double x, double y, guint32 time);

// A real double-click (two presses and releases) on the view at the
// character offset's place.
void DoubleClickAt(GtkWidget* text_view, int char_offset);

// Code-point offset of the n-th occurrence (from 1) of `text` in the pane;
// a failure when there is none.
int OffsetOf(const platform::TMemo& pane, const std::string& text, int occurrence = 1);

// A real double-click on the second letter of the n-th `word` of the Greek
// pane; the handler has run when it returns.
void DoubleClickWord(reader::TForm1& f, const std::string& word, int occurrence = 1);

// What the window manager sends for the title bar's close button.
void SendDelete(GtkWidget* window);

// Activates a menu item as a click does (the item's own signal and thunk).
void Click(platform::TMenuItem& item);

std::array<platform::TMemo*, 4> Panes(reader::TForm1& f);

// Bells written while `action` runs. The capture ends before the caller
// asserts, so failure messages still reach the terminal.
template <class F>
int BellsDuring(F&& action) {
  StdoutCapture capture;
  action();
  return capture.Bells();
}

// Descriptors of this process that name a file whose path begins with
// `prefix`; OpenFilesHere looks under the working directory.
int OpenFilesUnder(const std::string& prefix);
int OpenFilesHere();

// Answers every modal dialog with OK while it lives, keeping each one's text,
// so that an unexpected box is reported instead of hanging the test.
class DialogLog {
 public:
  DialogLog();
  ~DialogLog();
  DialogLog(const DialogLog&) = delete;
  DialogLog& operator=(const DialogLog&) = delete;
  std::vector<std::string> texts;

 private:
  static gboolean Poll(gpointer self);
  guint id_;
};

}  // namespace quadrivo_test
