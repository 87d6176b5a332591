#include "platform/gtk/font.h"

#include "platform/gtk/application.h"
#include "platform/core/font_size.h"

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

bool TFont::IsEqual(const TFont& o) const {
  return charset_ == o.charset_ && color_ == o.color_ && size_ == o.size_ && height_ == o.height_ &&
         name_ == o.name_ && pitch_ == o.pitch_ && quality_ == o.quality_ && style_ == o.style_;
}

}  // namespace platform
