/*
 * Runs the GTK main loop on the tests' behalf and drives the real windows through it. Drain,
 * KeepRunningFor and WaitFor pump pending events, and the action helpers drain after acting so
 * that the handler's effects are in place on return. Modal dialogs are found by a 20 ms timeout
 * that scans the top-level windows for a mapped modal dialog. Because that timeout fires inside
 * the dialog's nested loop, the answer runs while the code that opened the dialog is still
 * waiting. WorkDir and StdoutCapture move the working directory and standard output for an
 * object's lifetime.
 */
#include "tests/gui/gui_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/core/text.h"
#include "platform/gtk/application.h"
#include "platform/gtk/menu.h"
#include "reader/forms/startup.h"

namespace quadrivo_test {

namespace fs = std::filesystem;

void Drain() {
  while (gtk_events_pending()) gtk_main_iteration();
}

// The do-while drains at least once even for 0 ms, and the 2 ms sleep keeps the loop from
// spinning.
void KeepRunningFor(int ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  do {
    Drain();
    g_usleep(2000);
  } while (std::chrono::steady_clock::now() < until);
}

// done() is asked after each drain and before the deadline check, so it is asked at least once,
// and a condition met by the last events still counts.
bool WaitFor(const std::function<bool()>& done, int timeout_ms) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    while (gtk_events_pending()) gtk_main_iteration();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > until) return false;
    g_usleep(2000);
  }
}

WorkDir::WorkDir(const std::string& fixture) {
  if (!fixture.empty()) fs::copy(fs::path(QUADRIVO_FIXTURES) / fixture, path(), fs::copy_options::recursive);
  previous_ = fs::current_path().string();
  fs::current_path(path());
}

// The error_code overload keeps the destructor from throwing if the old directory is gone; it runs
// before the base ScopedTempDir's destructor.
WorkDir::~WorkDir() {
  std::error_code ignored;
  fs::current_path(previous_, ignored);
}

// Flushing first keeps earlier buffered output on the terminal. Descriptor 1 is then saved with
// dup and pointed at the temp file, whose own descriptor can close since 1 now holds the file.
StdoutCapture::StdoutCapture() {
  std::fflush(stdout);
  char name[] = "/tmp/quadrivo-stdout-XXXXXX";
  int fd = mkstemp(name);
  if (fd < 0) throw std::runtime_error("mkstemp failed");
  file_ = name;
  saved_ = dup(1);
  dup2(fd, 1);
  close(fd);
}

StdoutCapture::~StdoutCapture() {
  std::fflush(stdout);
  dup2(saved_, 1);
  close(saved_);
  unlink(file_.c_str());
}

int StdoutCapture::Bells() const {
  std::fflush(stdout);
  std::ifstream in(file_, std::ios::binary);
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  return static_cast<int>(std::count(bytes.begin(), bytes.end(), '\a'));
}

reader::TForm1& StartReader() {
  reader::StartUp(nullptr, nullptr);
  platform::TApplication& app = platform::Application();
  reader::Form1->Show();
  if (!WaitFor([&] { return app.ActiveForm() == reader::Form1; }))
    ADD_FAILURE() << "the main window never became the active form";
  Drain();
  return *reader::Form1;
}

void OpenMatthew(reader::TForm1& f) { Click(f.MenuItem12); }

reader::TForm1& StartWithMatthew() {
  reader::TForm1& f = StartReader();
  OpenMatthew(f);
  return f;
}

GtkWidget* OpenDialog() {
  GtkWidget* found = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* l = windows; l; l = l->next) {
    GtkWidget* w = GTK_WIDGET(l->data);
    if (GTK_IS_DIALOG(w) && gtk_widget_get_visible(w) && gtk_window_get_modal(GTK_WINDOW(w))) found = w;
  }
  g_list_free(windows);
  return found;
}

std::string DialogText(GtkWidget* dialog) {
  if (!GTK_IS_MESSAGE_DIALOG(dialog)) return "";
  gchar* text = nullptr;
  g_object_get(dialog, "text", &text, nullptr);
  std::string out = text ? text : "";
  g_free(text);
  return out;
}

namespace {

// 500 polls at 20 ms give a dialog about ten seconds to appear. The object lives on the heap and
// is deleted by whichever branch ends the timeout.
struct PendingAnswer {
  std::function<void(GtkWidget*, const std::string&)> answer;
  int polls_left = 500;
};

gboolean PollForDialog(gpointer data) {
  auto* pending = static_cast<PendingAnswer*>(data);
  GtkWidget* dialog = OpenDialog();
  // Being visible is not enough: the answer waits until the dialog is mapped. Returning FALSE
  // removes the timeout, so each call answers one dialog only.
  if (dialog && gtk_widget_get_mapped(dialog)) {
    pending->answer(dialog, DialogText(dialog));
    delete pending;
    return FALSE;
  }
  if (--pending->polls_left == 0) {
    ADD_FAILURE() << "no dialog appeared";
    delete pending;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

void PutButtonEvent(GdkEventType type, GdkWindow* window, double x, double y, guint32 time) {
  GdkEvent* ev = gdk_event_new(type);
  // The window is referenced because freeing the event drops a reference to it. gdk_event_put
  // queues a copy, so the original is freed at once.
  ev->button.window = GDK_WINDOW(g_object_ref(window));
  ev->button.time = time;
  ev->button.x = x;
  ev->button.y = y;
  ev->button.button = 1;
  ev->button.device = gdk_device_get_core_pointer();
  gint rx = 0, ry = 0;
  gdk_window_get_origin(window, &rx, &ry);
  ev->button.x_root = rx + x;
  ev->button.y_root = ry + y;
  if (type == GDK_BUTTON_RELEASE) ev->button.state = GDK_BUTTON1_MASK;
  gdk_event_put(ev);
  gdk_event_free(ev);
}

void AnswerNextDialog(std::function<void(GtkWidget*, const std::string&)> answer) {
  g_timeout_add(20, PollForDialog, new PendingAnswer{std::move(answer)});
}

void DoubleClickAt(GtkWidget* text_view, int char_offset) {
  GtkTextView* view = GTK_TEXT_VIEW(text_view);
  GtkTextIter iter;
  gtk_text_buffer_get_iter_at_offset(gtk_text_view_get_buffer(view), &iter, char_offset);
  GdkRectangle rect{};
  // Aimed only once the view has laid the character's line out.
  if (!WaitFor([&] {
        gtk_text_view_get_iter_location(view, &iter, &rect);
        return rect.height > 0 && gtk_widget_get_mapped(text_view);
      }))
    ADD_FAILURE() << "the character at " << char_offset << " was never laid out";
  gint x = 0, y = 0;
  // Aimed one pixel inside the character's left edge at mid height, in the text window's
  // coordinates. Time stamps 10 ms apart keep both presses within the double-click time, and the
  // 2BUTTON_PRESS shares the second press's time.
  gtk_text_view_buffer_to_window_coords(view, GTK_TEXT_WINDOW_TEXT, rect.x + 1, rect.y + rect.height / 2, &x, &y);
  GdkWindow* window = gtk_text_view_get_window(view, GTK_TEXT_WINDOW_TEXT);
  guint32 t = static_cast<guint32>(g_get_monotonic_time() / 1000);
  PutButtonEvent(GDK_BUTTON_PRESS, window, x, y, t);
  PutButtonEvent(GDK_BUTTON_RELEASE, window, x, y, t + 10);
  PutButtonEvent(GDK_BUTTON_PRESS, window, x, y, t + 20);
  PutButtonEvent(GDK_2BUTTON_PRESS, window, x, y, t + 20);
  PutButtonEvent(GDK_BUTTON_RELEASE, window, x, y, t + 30);
  Drain();  // the events, then the idle that hands the double-click on
}

int OffsetOf(const platform::TMemo& pane, const std::string& text, int occurrence) {
  const std::string all = pane.Text();
  int p = 0;
  for (int i = 0; i < occurrence; ++i) {
    // The code treats UTF8Pos's result as 1-based, with 0 meaning absent, and each search starts
    // one past the previous match. For "ab" in "ab ab" at occurrence 2: p = 1, the search from 2
    // finds 4, and the offset returned is 3.
    p = platform::UTF8Pos(text, all, p + 1);
    if (p == 0) {
      ADD_FAILURE() << text << " #" << occurrence << " is not in the pane";
      return 0;
    }
  }
  return p - 1;
}

void DoubleClickWord(reader::TForm1& f, const std::string& word, int occurrence) {
  DoubleClickAt(f.Memo3.View(), OffsetOf(f.Memo3, word, occurrence) + 1);
}

void SendDelete(GtkWidget* window) {
  GdkEvent* ev = gdk_event_new(GDK_DELETE);
  ev->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
  // Dispatched at once rather than queued, so the close handling has run when this returns.
  gtk_main_do_event(ev);
  gdk_event_free(ev);
}

std::array<platform::TMemo*, 4> Panes(reader::TForm1& f) { return {&f.Memo1, &f.Memo2, &f.Memo3, &f.Memo4}; }

int OpenFilesUnder(const std::string& prefix) {
  int n = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd", ec)) {
    std::error_code link_ec;
    const std::string target = fs::read_symlink(entry.path(), link_ec).string();
    if (!link_ec && target.starts_with(prefix)) ++n;
  }
  return n;
}

// The trailing slash keeps a sibling directory whose name merely starts the same way from being
// counted.
int OpenFilesHere() { return OpenFilesUnder(fs::current_path().string() + "/"); }

// The timeout holds `this`, hence the deleted copy operations. Poll returns TRUE, so it keeps
// answering until the destructor removes it.
DialogLog::DialogLog() : id_(g_timeout_add(20, Poll, this)) {}
DialogLog::~DialogLog() { g_source_remove(id_); }

gboolean DialogLog::Poll(gpointer self) {
  GtkWidget* dialog = OpenDialog();
  if (dialog && gtk_widget_get_mapped(dialog)) {
    static_cast<DialogLog*>(self)->texts.push_back(DialogText(dialog));
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  }
  return TRUE;
}

void Click(platform::TMenuItem& item) {
  gtk_menu_item_activate(GTK_MENU_ITEM(item.Widget()));
  Drain();
}

}  // namespace quadrivo_test
