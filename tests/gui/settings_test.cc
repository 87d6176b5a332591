// The settings file: what the activation restores from each kind of
// "quadrivo.ini", what Files > Quit writes, and a Quit that cannot write.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/text.h"
#include "platform/core/uncaught_error.h"
#include "platform/gtk/application.h"
#include "reader/forms/unit1.h"
#include "tests/gui/gui_support.h"
#include "tests/support/settings_sample.h"

namespace quadrivo_test {
namespace {

namespace fs = std::filesystem;

// Reads the file as raw bytes, so CR line ends survive for comparison with pane text; a path that
// cannot be opened yields an empty string rather than an error.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The lines of the moved Matthew sample.
const std::vector<std::string> kFull = SettingsLines(MovedMatthewSettings());

// kFull with some lines replaced, by their index from 0.
std::vector<std::string> With(std::initializer_list<std::pair<std::size_t, std::string>> changes) {
  // Each change replaces the line at its 0-based index; `at` throws std::out_of_range for an index
  // past kFull's end, which would abort building the case list.
  std::vector<std::string> lines = kFull;
  for (const auto& [index, value] : changes) lines.at(index) = value;
  return lines;
}

// Nothing checks n, so it must not exceed kFull.size().
std::vector<std::string> First(std::size_t n) { return {kFull.begin(), kFull.begin() + n}; }

// ExpectRestored turns this into UTF8Length of the pane's text, a count of characters rather than
// bytes, so a multi-byte text still compares correctly.
constexpr int kEnd = -1;  // a caret at the end of its pane's text
// The GlossaryCount expected after a full restore with the fixture's own glossary.txt.
constexpr int kFixtureGlossaryLines = 17;

// The window and module state after the activation; defaults are a run that
// restored nothing.
struct Restored {
  // These defaults are the design's window and font; bells is the number of beeps the activation
  // is expected to make.
  int left = 200, top = 200, width = 1158, height = 599;
  std::string font_name = "Noto Sans Light";
  int font_size = 12;
  std::string abbrev, morph;
  std::array<std::string, 4> paths;
  int panes_loaded = 0;  // panes that show the file their path names
  std::string caption = "Quadrivo";
  std::array<int, 4> carets{};
  int glossary_count = 0;
  // Compared against Glossary[glossary_count], so it is the entry at that index, not at
  // glossary_count - 1.
  std::string last_entry;  // the slot GlossaryCount names
  int bells = 0;
};

// The state that the Full case's sixteen lines restore; the caption names the English path,
// paths[1].
Restored FullRestore() {
  return {.left = 150,
          .top = 120,
          .width = 1000,
          .height = 500,
          .font_name = "Noto Sans",
          .font_size = 14,
          .abbrev = "Mat",
          .morph = MatthewSettings().morph_path,
          .paths = PanePaths(MatthewSettings()),
          .panes_loaded = 4,
          .caption = "Quadrivo: esvnt_2016/40_matthew.txt",
          .carets = {5, 7, 9, 3},
          .glossary_count = kFixtureGlossaryLines,
          .last_entry = "Θαμάρ Tamar"};
}

// Takes r by value and returns the changed copy, so each case can be written as a difference from
// `full` or `untouched` without altering either.
template <class F>
Restored Changed(Restored r, F&& change) {
  change(r);
  return r;
}

// Checks both the memo's own font properties and the Pango description the GTK view actually draws
// with, since the two could disagree.
void ExpectPaneFont(platform::TMemo& m, const Restored& want) {
  EXPECT_EQ(m.Font().Name(), want.font_name);
  EXPECT_EQ(m.Font().Size(), want.font_size);
  // What the view draws with (96 pixels per inch under the test server).
  const PangoFontDescription* desc = gtk_widget_get_style(m.View())->font_desc;
  // An empty restored name (the FourLines case) leaves the family unchecked; only the size is
  // compared.
  if (!want.font_name.empty()) {
    EXPECT_STREQ(pango_font_description_get_family(desc), want.font_name.c_str());
  }
  // Points become pixels at 96 dpi, then Pango units: 14 pt gives round(18.67) = 19, so 19 *
  // PANGO_SCALE; the default 12 pt gives exactly 16.
  EXPECT_EQ(pango_font_description_get_size(desc), std::lround(want.font_size * 96.0 / 72) * PANGO_SCALE);
}

void ExpectRestored(reader::TForm1& f, const Restored& want, int bells) {
  EXPECT_EQ(bells, want.bells);
  // Geometry reaches the window asynchronously through the X server, so it is polled rather than
  // read once.
  EXPECT_TRUE(WaitFor([&] {
    return f.Left() == want.left && f.Top() == want.top && f.Width() == want.width && f.Height() == want.height;
  })) << f.Left()
      << "," << f.Top() << " " << f.Width() << "x" << f.Height();
  // Laid out for the restored size.
  EXPECT_TRUE(WaitFor([&] { return f.Memo1.Height() == want.height - 50; })) << f.Memo1.Height();
  EXPECT_FALSE(f.MenuItem11.Visible());

  EXPECT_EQ(reader::BookAbbrev, want.abbrev);
  EXPECT_EQ(reader::FrenchPath, want.paths[0]);
  EXPECT_EQ(reader::EnglishPath, want.paths[1]);
  EXPECT_EQ(reader::GreekPath, want.paths[2]);
  EXPECT_EQ(reader::ApparatusPath, want.paths[3]);
  EXPECT_EQ(reader::MorphPath, want.morph);
  EXPECT_EQ(f.Caption(), want.caption);

  const auto panes = Panes(f);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("pane " + std::to_string(i + 1));
    ExpectPaneFont(*panes[i], want);
    // Panes past panes_loaded must be empty: with panes_loaded 2, panes 3 and 4 expect "" and a
    // caret of 0.
    const std::string text = i < want.panes_loaded ? ReadFile(want.paths[i]) : "";
    EXPECT_EQ(panes[i]->Text(), text);
    EXPECT_EQ(panes[i]->SelStart(), want.carets[i] == kEnd ? platform::UTF8Length(text) : want.carets[i]);
  }

  EXPECT_EQ(reader::GlossaryCount, want.glossary_count);
  // The table has a fixed 5547 slots; GlossaryLongerThanTheTable shows the count stopping at 5546,
  // the last slot, however many lines the file has.
  if (want.glossary_count > 0) {
    ASSERT_EQ(reader::Glossary.size(), 5547u);
    EXPECT_EQ(reader::Glossary[want.glossary_count], want.last_entry);
  }
  EXPECT_EQ(OpenFilesHere(), 0);
}

// One activation scenario: how the working directory is prepared before the start, and what must
// be restored.
struct SettingsCase {
  std::string name;
  std::optional<std::string> ini;  // nullopt: no settings file
  bool ini_is_directory = false;
  std::string remove{};    // a fixture file deleted before the start
  int glossary_lines = 0;  // > 0: a generated glossary of that many lines
  Restored want;
};

std::vector<SettingsCase> SettingsCases() {
  const Restored full = FullRestore();
  const Restored untouched;
  return {
      {.name = "NoFile", .ini = std::nullopt, .want = untouched},
      {.name = "IniIsADirectory", .ini = std::nullopt, .ini_is_directory = true, .want = untouched},
      {.name = "Full", .ini = Lines(kFull), .want = full},
      {.name = "CrLfLineEnds", .ini = Lines(kFull, "\r\n"), .want = full},
      {.name = "LoneCrLineEnds", .ini = Lines(kFull, "\r"), .want = full},
      {.name = "LinesAfterTheSixteenthIgnored", .ini = Lines(kFull) + "not a number\n\n", .want = full},
      {.name = "TwelveLines",
       .ini = Lines(First(12)),
       .want = Changed(full,
                       [](Restored& r) {
                         // Twelve lines stop after the morph path: the books still load, but the
                         // missing carets cost one bell and the glossary is never read.
                         r.carets = {};
                         r.glossary_count = 0;
                         r.bells = 1;
                       })},
      {.name = "FourLines",
       .ini = Lines(First(4)),
       .want = Changed(untouched,
                       [](Restored& r) {
                         // Only the geometry is restored; the font name comes back empty, while
                         // the size keeps its default of 12.
                         r.left = 150, r.top = 120, r.width = 1000, r.height = 500;
                         r.font_name = "";
                         r.bells = 1;
                       })},
      {.name = "EmptyFile", .ini = "", .want = Changed(untouched, [](Restored& r) { r.bells = 1; })},
      {.name = "LettersOnTheFirstLine",
       .ini = Lines(With({{0, "left"}})),
       .want = Changed(untouched, [](Restored& r) { r.bells = 1; })},
      {.name = "BlankAfterTheWidth",
       .ini = Lines(With({{2, "1000 "}})),
       .want = Changed(untouched,
                       [](Restored& r) {
                         // The width "1000 " does not parse, so left and top, already applied,
                         // stay restored while everything from the width onward keeps its default.
                         r.left = 150, r.top = 120;
                         r.bells = 1;
                       })},
      {.name = "CaretsBeyondTheEnd",
       .ini = Lines(With({{12, "100000"}, {13, "100000"}, {14, "100000"}, {15, "2147483647"}})),
       .want = Changed(full,
                       [](Restored& r) {
                         // Carets beyond their pane's text, up to INT_MAX, end up at the end of
                         // the text and cost no bell.
                         r.carets = {kEnd, kEnd, kEnd, kEnd};
                       })},
      {.name = "WrittenBeforeAnyBook",
       .ini = Lines(With({{6, ""}, {7, ""}, {8, ""}, {9, ""}, {10, ""}, {11, ""}})),
       .want = Changed(full,
                       [](Restored& r) {
                         r.abbrev = r.morph = "";
                         r.paths = {};
                         r.panes_loaded = 0;
                         r.caption = "Quadrivo: ";
                         r.carets = {};
                         r.bells = 1;  // LoadPanes' own; the restore goes on to the glossary
                       })},
      {.name = "StoredGreekFileGone",
       .ini = Lines(kFull),
       .remove = "sblgnt_2010/61-Mt.txt",
       .want = Changed(full,
                       [](Restored& r) {
                         // With the Greek pane's file gone, only panes 1 and 2 load; pane 4 stays
                         // empty too, though its file exists, and carets 3 and 4 stay 0.
                         r.panes_loaded = 2;
                         r.carets = {5, 7, 0, 0};
                         r.bells = 1;
                       })},
      {.name = "GlossaryMissing",
       .ini = Lines(kFull),
       .remove = "glossary.txt",
       .want = Changed(full,
                       [](Restored& r) {
                         // Without glossary.txt the count stays 0 and one bell sounds; everything
                         // before it is still fully restored.
                         r.glossary_count = 0;
                         r.bells = 1;
                       })},
      {.name = "GlossaryLongerThanTheTable",
       .ini = Lines(kFull),
       .glossary_lines = 6000,
       .want = Changed(full,
                       [](Restored& r) {
                         r.glossary_count = 5546;
                         r.last_entry = "lemma5546 gloss";
                       })},
  };
}

// Makes gtest print a failing parameter by its name instead of a byte dump of the struct.
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

class SettingsFileTest : public testing::TestWithParam<SettingsCase> {};

// Every preparation step has to run before StartReader, because the activation reads the settings
// and the glossary as the reader starts.
TEST_P(SettingsFileTest, ActivationRestoresWhatTheFileHolds) {
  const SettingsCase& c = GetParam();
  WorkDir dir("book");
  if (c.ini) dir.Write("quadrivo.ini", *c.ini);
  // A directory where the file is expected must restore nothing and sound no bell, exactly like
  // NoFile.
  if (c.ini_is_directory) fs::create_directory(dir.Path("quadrivo.ini"));
  if (!c.remove.empty()) dir.Remove(c.remove);
  if (c.glossary_lines > 0) {
    std::string glossary;
    for (int i = 1; i <= c.glossary_lines; ++i)
      glossary += std::to_string(i) + " lemma" + std::to_string(i) + " gloss\n";
    dir.Write("glossary.txt", glossary);
  }

  reader::TForm1* f = nullptr;
  // f is set inside the lambda so that BellsDuring counts only the beeps made during the start.
  const int bells = BellsDuring([&] { f = &StartReader(); });
  ExpectRestored(*f, c.want, bells);
}

// The case names double as test names, so each must be unique and made only of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Files, SettingsFileTest, testing::ValuesIn(SettingsCases()),
                         [](const testing::TestParamInfo<SettingsCase>& info) { return info.param.name; });

// The restored run of the round trip below. It exists only in that test's
// child, which the variable names, so no ordinary run lists or skips it.
constexpr char kRestoreDirVariable[] = "QUADRIVO_RESTORE_DIR";
// The full gtest name of the child's test; it is passed to the child as its --gtest_filter.
constexpr char kSecondRun[] = "SettingsRoundTrip.SecondRunRestoresWhatQuitWrote";

// The test object the child runs: it moves into the directory the parent quit in, so the
// activation reads the file that Quit wrote.
class SecondRun : public testing::Test {
 public:
  explicit SecondRun(std::string dir) : dir_(std::move(dir)) {}
  void TestBody() override {
    fs::current_path(dir_);
    reader::TForm1* f = nullptr;
    const int bells = BellsDuring([&] { f = &StartReader(); });
    ExpectRestored(*f, FullRestore(), bells);
  }

 private:
  std::string dir_;
};

// Runs during static initialisation, before gtest lists its tests, which is early enough for
// RegisterTest; the flag's value is never read.
[[maybe_unused]] const bool kSecondRunRegistered = [] {
  const char* dir = std::getenv(kRestoreDirVariable);
  if (dir)
    testing::RegisterTest("SettingsRoundTrip", "SecondRunRestoresWhatQuitWrote", nullptr, nullptr, __FILE__, __LINE__,
                          [d = std::string(dir)]() -> testing::Test* { return new SecondRun(d); });
  return dir != nullptr;
}();

// Runs one test of this binary in a child process with `variable` set;
// returns its wait status and its output.
int RunChildTest(const std::string& test, const char* variable, const std::string& value, std::string& output) {
  // The child is this very binary, found through Linux's /proc/self/exe; the filter limits it to
  // the single registered test.
  const std::string exe = fs::read_symlink("/proc/self/exe").string();
  const std::string filter = "--gtest_filter=" + test;
  gchar* argv[] = {const_cast<gchar*>(exe.c_str()), const_cast<gchar*>(filter.c_str()), nullptr};
  // A copy of this process's environment with the variable set, overwriting any earlier value; the
  // unique_ptr frees the string vector on every return.
  std::unique_ptr<gchar*, decltype(&g_strfreev)> env(g_environ_setenv(g_get_environ(), variable, value.c_str(), TRUE),
                                                     &g_strfreev);
  gchar* out = nullptr;
  gchar* err = nullptr;
  gint status = -1;
  GError* error = nullptr;
  // If the spawn itself fails, the GError message takes the place of the output and -1 is returned
  // instead of a wait status.
  if (!g_spawn_sync(nullptr, argv, env.get(), G_SPAWN_DEFAULT, nullptr, nullptr, &out, &err, &status, &error)) {
    output = error->message;
    g_error_free(error);
    return -1;
  }
  // Standard output and standard error are joined one after the other, not interleaved.
  output = std::string(out ? out : "") + (err ? err : "");
  g_free(out);
  g_free(err);
  return status;
}

// The first run sets every restorable value by hand and quits; a child process then starts from
// the file that Quit wrote, so the round trip crosses a real restart.
TEST(SettingsRoundTrip, QuitThenStartAgainRestoresEverything) {
  WorkDir dir("book");
  reader::TForm1& f = StartReader();
  Click(f.MenuItem12);
  gtk_window_move(GTK_WINDOW(f.Window()), 150, 120);
  gtk_window_resize(GTK_WINDOW(f.Window()), 1000, 500);
  // Quit must not run before the window manager has applied the move and resize, or it would write
  // the old geometry.
  ASSERT_TRUE(WaitFor([&] { return f.Left() == 150 && f.Top() == 120 && f.Width() == 1000 && f.Height() == 500; }));
  for (platform::TMemo* m : Panes(f)) {
    m->SetFontName("Noto Sans");
    m->SetFontSize(14);
  }
  f.Memo1.SetSelStart(5);
  f.Memo2.SetSelStart(7);
  f.Memo3.SetSelStart(9);
  f.Memo4.SetSelStart(3);
  f.Memo4.SetSelLength(4);  // a selection is written as its start

  Click(f.MenuItem3);

  EXPECT_TRUE(platform::Application().Terminated());
  // The written file has to equal the moved Matthew sample line for line, so every value set above
  // is needed.
  EXPECT_EQ(dir.Read("quadrivo.ini"), Lines(kFull));
  EXPECT_TRUE(Leftovers().empty());
  EXPECT_EQ(OpenFilesHere(), 0);

  gtk_widget_hide(f.Window());  // the second run takes the focus
  Drain();
  std::string output;
  // The child gets the current directory, which still holds the file Quit wrote.
  const int status = RunChildTest(kSecondRun, kRestoreDirVariable, fs::current_path().string(), output);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  // A filter that matches nothing also exits 0, so the pass line proves the child's test really
  // was registered and ran.
  EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
}

}  // namespace
}  // namespace quadrivo_test
