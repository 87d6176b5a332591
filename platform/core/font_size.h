// A font's size in points and its height in pixels at a screen's resolution,
// bounded to what the panes can draw.
#pragma once

namespace platform {

// The tallest characters drawn, in pixels: FreeType takes at most 65535
// pixels to the em, and a taller font is not drawn at all.
inline constexpr int kMaxFontPixelHeight = 65535;

// One size described both ways. A negative height is the characters' own
// height, the form a size in points gives; either sign draws |height| pixels.
struct FontSize {
  int points;
  int height;
  bool operator==(const FontSize&) const = default;
};

// The height of `points` at `ppi` pixels per inch (taken as 1 below 1),
// rounded half away from zero and negated. A size whose height would pass
// kMaxFontPixelHeight is taken as the largest, of the same sign, that does not.
FontSize FontSizeFromPoints(int points, int ppi);

// The size in points of `pixels` of either sign, rounded half away from
// zero; a height beyond kMaxFontPixelHeight is taken as that bound, its sign kept.
FontSize FontSizeFromHeight(int pixels, int ppi);

}  // namespace platform
