// The paths that end in a pane, with the real main window shown under X:
// the concordance of the article in Luke (Parsing > Concordance's handler,
// which appends line by line) against the same lines set as one text, and
// Find's search over the four loaded panes.
//   gui_bench --dir=WORKDIR [benchmark flags]
// WORKDIR holds a quadrivo.ini that restores Luke at activation.
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

#include "bench/ratio_report.h"
#include "platform/application.h"
#include "platform/text.h"
#include "platform/textfile.h"
#include "reader/morph.h"
#include "reader/startup.h"
#include "reader/unit1.h"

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
BENCHMARK(Measure<ProductConcordance, DrainToFrame>)->Name("BM_Concordance_Shown_Product")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Measure<SetAsOneText, DrainToFrame>)->Name("BM_Concordance_Shown_Floor")->UseManualTime()->Unit(benchmark::kMillisecond);
// Settled: also the layout of the whole list, until the loop is idle.
BENCHMARK(Measure<ProductConcordance, DrainAll>)->Name("BM_Concordance_Settled_Product")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Measure<SetAsOneText, DrainAll>)->Name("BM_Concordance_Settled_Floor")->UseManualTime()->Unit(benchmark::kMillisecond);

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
    std::printf("Concordance of \"ὁ\" in %s: %d lines, %zu bytes%s\n", reader::MorphPath.c_str(), lines,
                listed.size(), listed == one_text ? "" : " (the floor's text differs!)");
    g_needle = LastReference(Form().Memo3.Text());
    std::printf("Find: \"%s\" over the four panes (%zu + %zu + %zu + %zu bytes)\n\n", g_needle.c_str(),
                Form().Memo1.Text().size(), Form().Memo2.Text().size(), Form().Memo3.Text().size(), listed.size());
    std::fflush(stdout);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gui_bench: %s\n", e.what());
    return 1;
  }
  // The windows go with the process: the loop is not running to tear them down.
  const int status = bench::RunAndCompare(
      argc, argv,
      {
          {"Concordance, handler to first frame", "BM_Concordance_Shown_Product", "BM_Concordance_Shown_Floor", 1.5},
          {"Concordance, until the layout is idle", "BM_Concordance_Settled_Product", "BM_Concordance_Settled_Floor",
           1.5},
      });
  std::fflush(stdout);
  _exit(status);
}
