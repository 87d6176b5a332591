// The settings file: 16 lines, one value a line, written by Files > Quit and
// read back at activation.
#pragma once

#include <array>
#include <string>

namespace platform {
class LineSource;
}

namespace reader {

inline constexpr char kSettingsFileName[] = "quadrivo.ini";

struct Settings {
  int left = 0, top = 0, width = 0, height = 0;
  std::string font_name;
  int font_size = 0;
  std::string book_abbrev, french_path, english_path, greek_path, apparatus_path, morph_path;
  std::array<int, 4> carets{};
};

// The 16 lines, each ending in LF.
std::string FormatSettings(const Settings& s);

// Where the restore puts each value, in the order the file gives them.
class SettingsTarget {
 public:
  virtual ~SettingsTarget() = default;
  virtual void SetLeft(int v) = 0;
  virtual void SetTop(int v) = 0;
  virtual void SetWidth(int v) = 0;
  virtual void SetHeight(int v) = 0;
  virtual void SetFontName(const std::string& name) = 0;  // all four panes
  virtual void SetFontSize(int size) = 0;                 // all four panes
  virtual void SetBookAbbrev(const std::string& v) = 0;
  virtual void SetFrenchPath(const std::string& v) = 0;
  virtual void SetEnglishPath(const std::string& v) = 0;
  virtual void SetGreekPath(const std::string& v) = 0;
  virtual void SetApparatusPath(const std::string& v) = 0;
  virtual void LoadPanes() = 0;  // with the four paths just set
  virtual void SetMorphPath(const std::string& v) = 0;
  virtual void SetCaret(int pane, int pos) = 0;  // pane 0 ... 3
};

// Reads lines 1 to 16 of a settings file and applies each value as
// soon as its line is read; LoadPanes comes right after line 11. A number line
// that does not convert raises EConvertError and nothing after it is applied.
void RestoreSettings(platform::LineSource& file, SettingsTarget& target);

}  // namespace reader
