// The paths that end in a pane, with the real main window shown under X:
// the concordance of the article in Luke (Parsing > Concordance's handler,
// which appends line by line) against the same lines set as one text,
// Find's search over the four loaded panes, and Parsing > Codes until its
// box is on screen, on a table of 120,000 lines and on one of a single line
// of 66,000 letters without a blank.
//   gui_bench --dir=WORKDIR [benchmark flags]
// WORKDIR holds a quadrivo.ini that restores Luke at activation.
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "bench/ratio_report.h"
#include "platform/core/text.h"
#include "platform/core/textfile.h"
#include "platform/gtk/application.h"
#include "reader/core/morph.h"
#include "reader/forms/startup.h"
#include "reader/forms/unit1.h"

namespace {

using Clock = std::chrono::steady_clock;

reader::TForm1& Form() { return *reader::Form1; }

GtkTextBuffer* Memo4Buffer() { return gtk_text_view_get_buffer(GTK_TEXT_VIEW(Form().Memo4.View())); }

void DrainAll() {
  while (gtk_events_pending()) gtk_main_iteration();
  gdk_display_sync(gdk_display_get_default());
}

gboolean SetFlag(gpointer flag) noexcept {
  *static_cast<bool*>(flag) = true;
  return FALSE;
}

// Runs the loop until the frame that shows the change has been drawn: the
// view lays out what is on screen before the redraw and the rest of its text
// in idle steps after it, so a sentinel just below the redraw's priority
// marks the frame.
void DrainToFrame() {
  bool drawn = false;
  g_idle_add_full(GDK_PRIORITY_REDRAW + 1, SetFlag, &drawn, nullptr);
  while (!drawn) gtk_main_iteration();
  gdk_display_sync(gdk_display_get_default());
}

// The concordance as one text, built by the same scan as the handler's.
std::string ConcordanceText() {
  std::string text;
  platform::TextReader file(reader::MorphPath);
  reader::ListConcordance(file, reader::CurrentLemma, reader::BookAbbrev, [&](const std::string& line) {
    if (!text.empty()) text += '\n';
    text += line;
  });
  file.Close();
  return text;
}

void SetAsOneText() {
  const std::string text = ConcordanceText();
  gtk_text_buffer_set_text(Memo4Buffer(), text.data(), static_cast<gint>(text.size()));
}

template <void (*Change)(), void (*Settle)()>
void Measure(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = Clock::now();
    try {
      Change();
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      break;
    }
    Settle();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    DrainAll();  // what a shorter measure left pending, outside the time
  }
}

void ProductConcordance() { Form().MenuItem7Click(); }

// Shown: the handler and the frame that shows the list's first screen.
BENCHMARK(Measure<ProductConcordance, DrainToFrame>)
    ->Name("BM_Concordance_Shown_Product")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Measure<SetAsOneText, DrainToFrame>)
    ->Name("BM_Concordance_Shown_Floor")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// Settled: also the layout of the whole list, until the loop is idle.
BENCHMARK(Measure<ProductConcordance, DrainAll>)
    ->Name("BM_Concordance_Settled_Product")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Measure<SetAsOneText, DrainAll>)
    ->Name("BM_Concordance_Settled_Floor")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

std::string g_needle;

// The reference nearest the end of the text: the token around its last colon.
std::string LastReference(const std::string& text) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos) return ":";
  const std::size_t begin = text.find_last_of(" \t\n", colon) + 1;  // npos + 1 is 0
  return text.substr(begin, text.find_first_of(" \t\r\n", colon) - begin);
}

// Edit > Find's search without its input box: each pane's text, then UTF8Pos.
void BM_Find_FourPanes(benchmark::State& state) {
  reader::TForm1& f = Form();
  for (auto _ : state) {
    int found = 0;
    for (platform::TMemo* m : {&f.Memo2, &f.Memo1, &f.Memo3, &f.Memo4})
      found += platform::UTF8Pos(g_needle, m->Text(), 1) > 0;
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_Find_FourPanes)->Unit(benchmark::kMillisecond);

// Parsing > Codes on a table far taller than the screen, and on one whose
// only line is a single word far wider than it: of 66,000 letters, and of
// 65,000, short enough for the box to size its label first. Each table stands
// in a folder of its own: the working directory may link to data that must
// stay as it is.
constexpr int kCodesLines = 120000;
constexpr char kCodesFile[] = "sblgnt_2010/morphology.txt";
std::filesystem::path g_tall_dir, g_word66k_dir, g_word65k_dir;

std::string TallTable() {
  std::string table;
  for (int i = 0; i < kCodesLines; ++i) {
    char line[80];
    std::snprintf(line, sizeof line, "%06d N- ----NSF- noun, nominative singular feminine\n", i);
    table += line;
  }
  return table;
}

std::string OneWord(std::size_t letters) { return std::string(letters, 'x') + "\n"; }

std::filesystem::path TableDir(const std::string& table) {
  std::string dir = (std::filesystem::temp_directory_path() / "quadrivo-codes-XXXXXX").string();
  if (!mkdtemp(dir.data())) throw std::runtime_error("mkdtemp failed");
  std::filesystem::create_directories(std::filesystem::path(dir) / "sblgnt_2010");
  if (!(std::ofstream(std::filesystem::path(dir) / kCodesFile, std::ios::binary) << table))
    throw std::runtime_error("cannot write a table of codes");
  return dir;
}

gboolean AnswerOK(gpointer dialog) noexcept {
  gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  g_object_unref(dialog);
  return FALSE;
}

// Notes when a window other than the main one is mapped, and answers a
// message box with OK.
gboolean OnMapEvent(GSignalInvocationHint*, guint, const GValue* params, gpointer mapped) noexcept {
  GObject* widget = G_OBJECT(g_value_get_object(&params[0]));
  if (!GTK_IS_WINDOW(widget) || GTK_WIDGET(widget) == Form().Window()) return TRUE;
  *static_cast<Clock::time_point*>(mapped) = Clock::now();
  // Above the view's idle layout of the rest of the text, which the box
  // need not wait for.
  if (GTK_IS_DIALOG(widget)) g_idle_add_full(G_PRIORITY_DEFAULT, AnswerOK, g_object_ref(widget), nullptr);
  return TRUE;
}

// Runs `show`, which opens a window, in the folder of the table; the time runs
// from the call to the window's map-event.
template <class Show>
void MeasureToMapped(benchmark::State& state, const std::filesystem::path& dir, Show&& show) {
  const std::filesystem::path work = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  const guint map_event = g_signal_lookup("map-event", GTK_TYPE_WIDGET);
  for (auto _ : state) {
    Clock::time_point mapped{};
    const gulong hook = g_signal_add_emission_hook(map_event, 0, OnMapEvent, &mapped, nullptr);
    const auto start = Clock::now();
    try {
      show(mapped);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
    }
    g_signal_remove_emission_hook(map_event, hook);
    if (mapped == Clock::time_point{}) {
      state.SkipWithError("no window was mapped");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(mapped - start).count());
    DrainAll();
  }
  std::filesystem::current_path(work);
}

void CodesProduct(benchmark::State& state, const std::filesystem::path& dir) {
  MeasureToMapped(state, dir, [](const Clock::time_point&) { Form().MenuItem39Click(); });
}

// The same text read at once into a bare window's scrolled text view, wrapped
// as `wrap` says.
void CodesFloor(benchmark::State& state, const std::filesystem::path& dir, GtkWrapMode wrap) {
  MeasureToMapped(state, dir, [wrap](const Clock::time_point& mapped) {
    gchar* bytes = nullptr;
    gsize size = 0;
    if (!g_file_get_contents(kCodesFile, &bytes, &size, nullptr)) throw std::runtime_error("cannot read the table");
    if (size > 0 && bytes[size - 1] == '\n') --size;
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_transient_for(GTK_WINDOW(window), GTK_WINDOW(Form().Window()));
    GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
    GtkWidget* view = gtk_text_view_new();
    gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view), wrap);
    gtk_container_add(GTK_CONTAINER(scroller), view);
    gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)), bytes, static_cast<gint>(size));
    g_free(bytes);
    gtk_container_add(GTK_CONTAINER(window), scroller);
    gtk_widget_set_size_request(scroller, 560, 900);
    gtk_widget_show_all(window);
    while (mapped == Clock::time_point{}) gtk_main_iteration();
    gtk_widget_destroy(window);
  });
}

void BM_Codes_Mapped_Product(benchmark::State& state) { CodesProduct(state, g_tall_dir); }
BENCHMARK(BM_Codes_Mapped_Product)->UseManualTime()->Unit(benchmark::kMillisecond);
void BM_Codes_Mapped_Floor(benchmark::State& state) { CodesFloor(state, g_tall_dir, GTK_WRAP_WORD_CHAR); }
BENCHMARK(BM_Codes_Mapped_Floor)->UseManualTime()->Unit(benchmark::kMillisecond);
// A word with no break in it wraps at any letter.
void BM_CodesWord66k_Mapped_Product(benchmark::State& state) { CodesProduct(state, g_word66k_dir); }
BENCHMARK(BM_CodesWord66k_Mapped_Product)->UseManualTime()->Unit(benchmark::kMillisecond);
void BM_CodesWord66k_Mapped_Floor(benchmark::State& state) { CodesFloor(state, g_word66k_dir, GTK_WRAP_CHAR); }
BENCHMARK(BM_CodesWord66k_Mapped_Floor)->UseManualTime()->Unit(benchmark::kMillisecond);
void BM_CodesWord65k_Mapped_Product(benchmark::State& state) { CodesProduct(state, g_word65k_dir); }
BENCHMARK(BM_CodesWord65k_Mapped_Product)->UseManualTime()->Unit(benchmark::kMillisecond);
void BM_CodesWord65k_Mapped_Floor(benchmark::State& state) { CodesFloor(state, g_word65k_dir, GTK_WRAP_CHAR); }
BENCHMARK(BM_CodesWord65k_Mapped_Floor)->UseManualTime()->Unit(benchmark::kMillisecond);

void RemoveTables() {
  std::error_code ignored;
  for (const std::filesystem::path& dir : {g_tall_dir, g_word66k_dir, g_word65k_dir})
    if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
}

bool StartReader() {
  reader::StartUp(nullptr, nullptr);
  platform::TApplication& app = platform::Application();
  reader::Form1->Show();
  const auto until = Clock::now() + std::chrono::seconds(20);
  while (app.ActiveForm() != reader::Form1 && Clock::now() < until) {
    DrainAll();
    g_usleep(2000);
  }
  DrainAll();
  return app.ActiveForm() == reader::Form1 && !reader::MorphPath.empty() && !Form().Memo4.Text().empty();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = bench::TakeFlag(argc, argv, "dir");
  if (dir.empty() || chdir(dir.c_str()) != 0) {
    std::fprintf(stderr, "usage: %s --dir=WORKDIR [benchmark flags]\n", argv[0]);
    return 2;
  }
  try {
    if (!StartReader()) {
      std::fprintf(stderr, "gui_bench: the reader did not restore its book in %s\n", dir.c_str());
      return 1;
    }
    reader::CurrentLemma = "ὁ";
    // Both sides must put the same text into the pane.
    Form().MenuItem7Click();
    DrainAll();
    const std::string listed = Form().Memo4.Text(), one_text = ConcordanceText();
    const int lines = static_cast<int>(std::count(listed.begin(), listed.end(), '\n')) + !listed.empty();
    std::printf("Concordance of \"ὁ\" in %s: %d lines, %zu bytes%s\n", reader::MorphPath.c_str(), lines, listed.size(),
                listed == one_text ? "" : " (the floor's text differs!)");
    g_needle = LastReference(Form().Memo3.Text());
    g_tall_dir = TableDir(TallTable());
    g_word66k_dir = TableDir(OneWord(66000));
    g_word65k_dir = TableDir(OneWord(65000));
    std::printf("Find: \"%s\" over the four panes (%zu + %zu + %zu + %zu bytes)\n", g_needle.c_str(),
                Form().Memo1.Text().size(), Form().Memo2.Text().size(), Form().Memo3.Text().size(), listed.size());
    std::printf("Codes: %s of %d lines, %ju bytes; of one word of 66,000 letters; of one of 65,000\n\n", kCodesFile,
                kCodesLines, static_cast<std::uintmax_t>(std::filesystem::file_size(g_tall_dir / kCodesFile)));
    std::fflush(stdout);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gui_bench: %s\n", e.what());
    RemoveTables();
    return 1;
  }
  // The windows go with the process: the loop is not running to tear them down.
  const int status = bench::RunAndCompare(
      argc, argv,
      {
          {"Concordance, handler to first frame", "BM_Concordance_Shown_Product", "BM_Concordance_Shown_Floor", 1.5},
          {"Concordance, until the layout is idle", "BM_Concordance_Settled_Product", "BM_Concordance_Settled_Floor",
           1.5},
          {"Codes, 120,000 lines, to the box mapped", "BM_Codes_Mapped_Product", "BM_Codes_Mapped_Floor", 0},
          {"Codes, 66,000-letter word, to the box mapped", "BM_CodesWord66k_Mapped_Product",
           "BM_CodesWord66k_Mapped_Floor", 0},
          {"Codes, 65,000-letter word, to the box mapped", "BM_CodesWord65k_Mapped_Product",
           "BM_CodesWord65k_Mapped_Floor", 0},
      });
  RemoveTables();
  std::fflush(stdout);
  _exit(status);
}
