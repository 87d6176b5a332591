// Settings records for the tests: one sample, changed where a test needs it,
// and the lines a settings file holds for a record, spelled here apart from
// the program's own writer.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "reader/core/settings.h"

namespace quadrivo_test {

// Matthew open in the design's window and font, every caret at the start:
// the file Files > Quit writes for it is the ordinary example of the format.
inline reader::Settings MatthewSettings() {
  return {.left = 200,
          .top = 200,
          .width = 1158,
          .height = 599,
          .font_name = "Noto Sans Light",
          .font_size = 12,
          .book_abbrev = "Mat",
          .french_path = "negnt_1975/40_matthieu_neg.txt",
          .english_path = "esvnt_2016/40_matthew.txt",
          .greek_path = "sblgnt_2010/61-Mt.txt",
          .apparatus_path = "sblgnt_2010/61-Mt-APP.txt",
          .morph_path = "sblgnt_2010/61-Mt-morphgnt.txt",
          .carets = {0, 0, 0, 0}};
}

// The sample with `change` made to it.
template <class F>
reader::Settings MatthewSettingsWith(F&& change) {
  reader::Settings s = MatthewSettings();
  change(s);
  return s;
}

// Matthew moved to 150,120 and made 1000 by 500, in 14-point Noto Sans, with
// the carets at 5, 7, 9 and 3: every line differs from the design's.
inline reader::Settings MovedMatthewSettings() {
  return MatthewSettingsWith([](reader::Settings& s) {
    s.left = 150;
    s.top = 120;
    s.width = 1000;
    s.height = 500;
    s.font_name = "Noto Sans";
    s.font_size = 14;
    s.carets = {5, 7, 9, 3};
  });
}

inline std::array<std::string, 4> PanePaths(const reader::Settings& s) {
  return {s.french_path, s.english_path, s.greek_path, s.apparatus_path};
}

// The 16 lines of a settings file that holds `s`, without their line ends.
inline std::vector<std::string> SettingsLines(const reader::Settings& s) {
  std::vector<std::string> lines{std::to_string(s.left),
                                 std::to_string(s.top),
                                 std::to_string(s.width),
                                 std::to_string(s.height),
                                 s.font_name,
                                 std::to_string(s.font_size),
                                 s.book_abbrev,
                                 s.french_path,
                                 s.english_path,
                                 s.greek_path,
                                 s.apparatus_path,
                                 s.morph_path};
  for (int caret : s.carets) lines.push_back(std::to_string(caret));
  return lines;
}

// Each line followed by `eol`.
inline std::string Lines(const std::vector<std::string>& lines, std::string_view eol = "\n") {
  std::string out;
  for (const std::string& l : lines) out += l + std::string(eol);
  return out;
}

inline std::string SettingsText(const reader::Settings& s) { return Lines(SettingsLines(s)); }

// Names in the working directory that a settings write left behind.
inline std::vector<std::string> Leftovers() {
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    if (entry.path().filename().string().starts_with("quadrivo.ini.")) out.push_back(entry.path().string());
  return out;
}

}  // namespace quadrivo_test
