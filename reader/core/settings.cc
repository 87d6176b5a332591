/*
 * Turns the window's settings into 16 text lines and reads them back in the same order: bounds,
 * font, book abbreviation, the four pane paths, the morph path and the four carets. Neither side
 * labels its values, so the write order and the read order must stay matched line for line.
 */
#include "reader/core/settings.h"

#include "platform/core/line_source.h"
#include "platform/core/text.h"

namespace reader {

std::string FormatSettings(const Settings& s) {
  std::string out;
  const auto line = [&out](std::string_view v) {
    out.append(v);
    out += '\n';
  };
  const auto number = [&line](int v) { line(platform::IntToStr(v)); };
  number(s.left);
  number(s.top);
  number(s.width);
  number(s.height);
  line(s.font_name);
  number(s.font_size);
  line(s.book_abbrev);
  line(s.french_path);
  line(s.english_path);
  line(s.greek_path);
  line(s.apparatus_path);
  line(s.morph_path);
  for (int caret : s.carets) number(caret);
  return out;
}

void RestoreSettings(platform::LineSource& file, SettingsTarget& target) {
  // Each read sits in its own statement, so lines are taken in file order; two reads in one call's
  // arguments would be taken in unspecified order.
  const auto number = [&file] { return platform::StrToInt(file.ReadLine()); };
  const auto text = [&file] { return std::string(file.ReadLine()); };
  target.SetLeft(number());
  target.SetTop(number());
  target.SetWidth(number());
  target.SetHeight(number());
  target.SetFontName(text());
  target.SetFontSize(number());
  target.SetBookAbbrev(text());
  target.SetFrenchPath(text());
  target.SetEnglishPath(text());
  target.SetGreekPath(text());
  target.SetApparatusPath(text());
  target.LoadPanes();
  target.SetMorphPath(text());
  for (int pane = 0; pane < 4; ++pane) target.SetCaret(pane, number());
}

}  // namespace reader
