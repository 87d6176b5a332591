/*
 * Converts between a font's point size and its pixel height at the screen's resolution, and
 * compares fonts field by field.
 */
#include "platform/font.h"

#include <cmath>

#include "platform/application.h"

namespace platform {

namespace {
int MulDiv(int a, int b, int c) {
  return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}
}  // namespace

int ScreenPixelsPerInch() { return Application().PixelsPerInch(); }

void TFont::SetSize(int points) {
  size_ = points;
  // At 96 ppi, 10 points is 13.33 pixels, which rounds to 13 and is stored as -13.
  height_ = -MulDiv(points, ScreenPixelsPerInch(), 72);
}

void TFont::SetHeight(int pixels) {
  height_ = pixels;
  size_ = MulDiv(pixels < 0 ? -pixels : pixels, 72, ScreenPixelsPerInch());
}

bool TFont::IsEqual(const TFont& o) const {
  return charset_ == o.charset_ && color_ == o.color_ && size_ == o.size_ && height_ == o.height_ &&
         name_ == o.name_ && pitch_ == o.pitch_ && quality_ == o.quality_ && style_ == o.style_;
}

}  // namespace platform
