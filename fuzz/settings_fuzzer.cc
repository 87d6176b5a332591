// Any bytes as "quadrivo.ini", restored as the activation does. The values
// must arrive in file order, one line each, up to the first number line that
// is not a 32-bit integer; a complete restore must survive a write and a
// second restore unchanged.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/core/errors.h"
#include "platform/core/line_source.h"
#include "platform/core/text.h"
#include "reader/core/settings.h"

namespace {

// The 17 steps of a restore in their order; LoadPanes reads no line.
enum Step {
  kLeft,
  kTop,
  kWidth,
  kHeight,
  kFontName,
  kFontSize,
  kAbbrev,
  kFrench,
  kEnglish,
  kGreek,
  kApparatus,
  kLoadPanes,
  kMorph,
  kCaret0,
  kCaret1,
  kCaret2,
  kCaret3,
  kSteps
};

bool IsNumberStep(int step) { return step <= kHeight || step == kFontSize || step >= kCaret0; }

class Recorder : public reader::SettingsTarget {
 public:
  struct Call {
    int step;
    std::string value;
  };
  std::vector<Call> calls;
  reader::Settings settings;

  void SetLeft(int v) override { Number(kLeft, v, settings.left); }
  void SetTop(int v) override { Number(kTop, v, settings.top); }
  void SetWidth(int v) override { Number(kWidth, v, settings.width); }
  void SetHeight(int v) override { Number(kHeight, v, settings.height); }
  void SetFontName(const std::string& v) override { Text(kFontName, v, settings.font_name); }
  void SetFontSize(int v) override { Number(kFontSize, v, settings.font_size); }
  void SetBookAbbrev(const std::string& v) override { Text(kAbbrev, v, settings.book_abbrev); }
  void SetFrenchPath(const std::string& v) override { Text(kFrench, v, settings.french_path); }
  void SetEnglishPath(const std::string& v) override { Text(kEnglish, v, settings.english_path); }
  void SetGreekPath(const std::string& v) override { Text(kGreek, v, settings.greek_path); }
  void SetApparatusPath(const std::string& v) override { Text(kApparatus, v, settings.apparatus_path); }
  void LoadPanes() override { calls.push_back({kLoadPanes, ""}); }
  void SetMorphPath(const std::string& v) override { Text(kMorph, v, settings.morph_path); }
  void SetCaret(int pane, int pos) override {
    FUZZ_CHECK(pane >= 0 && pane < 4);
    Number(kCaret0 + pane, pos, settings.carets[static_cast<size_t>(pane)]);
  }

 private:
  void Number(int step, int v, int& field) {
    calls.push_back({step, platform::IntToStr(v)});
    field = v;
  }
  void Text(int step, const std::string& v, std::string& field) {
    calls.push_back({step, v});
    field = v;
  }
};

// Restores from a file holding `bytes`; false when a number did not convert.
bool Restore(std::string_view bytes, Recorder& r) {
  try {
    platform::MemoryLines file(bytes);
    reader::RestoreSettings(file, r);
    return true;
  } catch (const platform::EConvertError&) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = fuzz::AsText(data, size);
  const std::vector<std::string> lines = fuzz::SplitLines(bytes);
  const auto line = [&lines](size_t i) { return i < lines.size() ? lines[i] : std::string(); };

  Recorder r;
  const bool complete = Restore(bytes, r);

  // Where the restore must stop: at the first number line that does not
  // convert. Line k of the file feeds step k, and k - 1 after LoadPanes.
  int stop = kSteps;
  for (int step = 0; step < kSteps; ++step) {
    const size_t k = static_cast<size_t>(step < kLoadPanes ? step : step - 1);
    if (step != kLoadPanes && IsNumberStep(step) && !fuzz::ParseInt32(line(k))) {
      stop = step;
      break;
    }
  }
  FUZZ_CHECK(complete == (stop == kSteps));
  FUZZ_CHECK(r.calls.size() == static_cast<size_t>(stop));
  for (int step = 0; step < stop; ++step) {
    const Recorder::Call& call = r.calls[static_cast<size_t>(step)];
    FUZZ_CHECK(call.step == step);
    if (step == kLoadPanes) continue;
    const std::string text = line(static_cast<size_t>(step < kLoadPanes ? step : step - 1));
    if (IsNumberStep(step)) {
      FUZZ_CHECK(call.value == platform::IntToStr(*fuzz::ParseInt32(text)));
    } else {
      FUZZ_CHECK(call.value == text);
    }
  }

  if (complete) {
    const std::string written = reader::FormatSettings(r.settings);
    Recorder again;
    FUZZ_CHECK(Restore(written, again));
    FUZZ_CHECK(reader::FormatSettings(again.settings) == written);
  }
  return 0;
}
