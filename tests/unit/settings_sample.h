// The settings of a run with Matthew open in the design's window and font,
// every caret at the start: the file Files > Quit writes for it is the
// ordinary example of the format.
#pragma once

#include "reader/core/settings.h"

namespace quadrivo_test {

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

}  // namespace quadrivo_test
