// The settings files that the settings tests write and expect.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quadrivo_test {

// Names in the working directory that a settings write left behind.
inline std::vector<std::string> Leftovers() {
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    if (entry.path().filename().string().starts_with("quadrivo.ini.")) out.push_back(entry.path().string());
  return out;
}

inline std::string Lines(const std::vector<std::string>& lines, std::string_view eol = "\n") {
  std::string out;
  for (const std::string& l : lines) out += l + std::string(eol);
  return out;
}

inline const std::array<std::string, 4> kMatthewPanes{"negnt_1975/40_matthieu_neg.txt", "esvnt_2016/40_matthew.txt",
                                                      "sblgnt_2010/61-Mt.txt", "sblgnt_2010/61-Mt-APP.txt"};
inline const std::string kMatthewMorph = "sblgnt_2010/61-Mt-morphgnt.txt";

// Matthew at 150,120, 1000 by 500, in 14-point Noto Sans, carets 5, 7, 9, 3.
inline const std::vector<std::string> kFull{"150",
                                            "120",
                                            "1000",
                                            "500",
                                            "Noto Sans",
                                            "14",
                                            "Mat",
                                            kMatthewPanes[0],
                                            kMatthewPanes[1],
                                            kMatthewPanes[2],
                                            kMatthewPanes[3],
                                            kMatthewMorph,
                                            "5",
                                            "7",
                                            "9",
                                            "3"};

// What Quit writes with Matthew opened in the design's window and font.
inline const std::string kDesignMatthew =
    "200\n200\n1158\n599\nNoto Sans Light\n12\nMat\nnegnt_1975/40_matthieu_neg.txt\n"
    "esvnt_2016/40_matthew.txt\nsblgnt_2010/61-Mt.txt\nsblgnt_2010/61-Mt-APP.txt\n"
    "sblgnt_2010/61-Mt-morphgnt.txt\n0\n0\n0\n0\n";

}  // namespace quadrivo_test
