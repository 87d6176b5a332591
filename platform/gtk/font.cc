/*
 * Carries a TFont's size between points and pixels at the application's screen resolution, and
 * turns a TFont into a Pango font description. The description starts from the theme's default
 * font, and the font's own name, size, weight and slant replace the theme's values only where they
 * are set.
 */
#include "platform/gtk/font.h"

#include <cstdlib>

#include "platform/core/font_size.h"
#include "platform/core/text.h"
#include "platform/gtk/application.h"
#include "platform/gtk/pango_font.h"

namespace platform {

int ScreenPixelsPerInch() { return Application().PixelsPerInch(); }

void TFont::SetSize(int points) {
  const FontSize s = FontSizeFromPoints(points, ScreenPixelsPerInch());
  size_ = s.points;
  height_ = s.height;
}

void TFont::SetHeight(int pixels) {
  const FontSize s = FontSizeFromHeight(pixels, ScreenPixelsPerInch());
  size_ = s.points;
  height_ = s.height;
}

// `size` picks which of the font's two sizes goes into the description.
FontDescriptionPtr PangoFontOf(const TFont& font, FontSizeIn size) {
  FontDescriptionPtr desc(pango_font_description_copy(gtk_widget_get_default_style()->font_desc));
  // The name "default" or an empty name keeps the theme's family.
  if (font.Name() != "default" && !font.Name().empty())
    pango_font_description_set_family(desc.get(), SanitizeUTF8(font.Name()).c_str());
  // The sign of Height is dropped, so both -16 and 16 give an absolute size of 16 pixels; a height
  // of 0 keeps the theme's size.
  if (size == FontSizeIn::kPixels && font.Height() != 0)
    pango_font_description_set_absolute_size(desc.get(), std::abs(font.Height()) * static_cast<double>(PANGO_SCALE));
  // A Size of 0 or less keeps the theme's size.
  if (size == FontSizeIn::kPoints && font.Size() > 0)
    pango_font_description_set_size(desc.get(), font.Size() * PANGO_SCALE);
  pango_font_description_set_weight(desc.get(), font.Style().bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(desc.get(), font.Style().italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  return desc;
}

// Compares every member of the font.
bool TFont::IsEqual(const TFont& o) const {
  return charset_ == o.charset_ && color_ == o.color_ && size_ == o.size_ && height_ == o.height_ && name_ == o.name_ &&
         pitch_ == o.pitch_ && quality_ == o.quality_ && style_ == o.style_;
}

}  // namespace platform
