/*
 * Checks the conversion between a point size and a font pixel height at a given resolution, in
 * both directions. FontSizeFromPoints returns the height as a negated, rounded pixel count. It
 * also pulls the points back to the largest size whose height can still be drawn.
 * FontSizeFromHeight keeps the sign of the height it is given and returns points that are never
 * negative in these cases. The three tests share no state.
 */
#include "platform/core/font_size.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>

namespace platform {
namespace {

// The height is points * ppi / 72, rounded half away from zero, then negated: 14 points at 96 ppi
// is 18.67, so -19. Points whose height would pass 65535 are cut back: 49152 at 96 ppi gives
// 65536, so 49151 is kept. At INT_MAX ppi even 1 point is far too tall, so only 0 remains.
TEST(FontSizeTest, PointsGiveTheNegatedPixelHeightWithinTheLargestDrawn) {
  struct Case {
    int points, ppi;
    FontSize want;
  };
  static constexpr std::array<Case, 16> kCases{{
      {.points = 12, .ppi = 96, .want = {12, -16}},
      {.points = 14, .ppi = 96, .want = {14, -19}},  // 18.67
      {.points = 10, .ppi = 96, .want = {10, -13}},  // 13.33
      {.points = -12, .ppi = 96, .want = {-12, 16}},
      {.points = 0, .ppi = 96, .want = {0, 0}},
      {.points = 1, .ppi = 108, .want = {1, -2}},  // 1.5, away from zero
      {.points = -1, .ppi = 108, .want = {-1, 2}},
      {.points = 49151, .ppi = 96, .want = {49151, -65535}},  // 65534.67
      {.points = 49152, .ppi = 96, .want = {49151, -65535}},  // 65536 would not be drawn
      {.points = INT_MAX, .ppi = 96, .want = {49151, -65535}},
      {.points = -49152, .ppi = 96, .want = {-49151, 65535}},
      {.points = INT_MIN, .ppi = 96, .want = {-49151, 65535}},
      {.points = INT_MAX, .ppi = 72, .want = {65535, -65535}},
      {.points = INT_MIN, .ppi = 144, .want = {-32767, 65534}},
      {.points = 72, .ppi = 0, .want = {72, -1}},  // a resolution below 1 counts as 1
      {.points = INT_MAX, .ppi = INT_MAX, .want = {0, 0}},
  }};
  for (const Case& c : kCases) {
    // Names the input so that a failing case can be told apart from the others.
    SCOPED_TRACE(testing::Message() << c.points << " points at " << c.ppi);
    EXPECT_EQ(FontSizeFromPoints(c.points, c.ppi), c.want);
  }
}

// For each resolution, the size reached from INT_MAX must fit, and one more point must round past
// the limit. Converting that size again must not change it, and INT_MIN must give its mirror
// image.
TEST(FontSizeTest, LargestSizeIsTheLastWhoseHeightIsDrawn) {
  for (int ppi : {1, 72, 96, 97, 120, 144, 1000}) {
    SCOPED_TRACE(ppi);
    const FontSize largest = FontSizeFromPoints(INT_MAX, ppi);
    EXPECT_LE(-largest.height, kMaxFontPixelHeight);
    EXPECT_GT(std::lround((largest.points + 1.0) * ppi / 72), kMaxFontPixelHeight);
    EXPECT_EQ(FontSizeFromPoints(largest.points, ppi), largest);
    EXPECT_EQ(FontSizeFromPoints(INT_MIN, ppi), (FontSize{-largest.points, -largest.height}));
  }
}

// Points are |pixels| * 72 / ppi, rounded half away from zero: 17 pixels at 96 ppi is 12.75, so
// 13. The height keeps its sign but is held to 65535 either way. Points are not cut to 49151 here:
// at 1 ppi, 65535 * 72 gives 4718520.
TEST(FontSizeTest, PixelHeightOfEitherSignGivesPointsWithinTheLargestDrawn) {
  struct Case {
    int pixels, ppi;
    FontSize want;
  };
  static constexpr std::array<Case, 13> kCases{{
      {.pixels = -16, .ppi = 96, .want = {12, -16}},
      {.pixels = 16, .ppi = 96, .want = {12, 16}},
      {.pixels = 17, .ppi = 96, .want = {13, 17}},  // 12.75
      {.pixels = 2, .ppi = 96, .want = {2, 2}},     // 1.5, away from zero
      {.pixels = -2, .ppi = 96, .want = {2, -2}},
      {.pixels = 0, .ppi = 96, .want = {0, 0}},
      {.pixels = 65535, .ppi = 96, .want = {49151, 65535}},
      {.pixels = 65536, .ppi = 96, .want = {49151, 65535}},
      {.pixels = INT_MAX, .ppi = 96, .want = {49151, 65535}},
      {.pixels = -65536, .ppi = 96, .want = {49151, -65535}},
      {.pixels = INT_MIN, .ppi = 96, .want = {49151, -65535}},
      {.pixels = INT_MIN, .ppi = 1, .want = {4718520, -65535}},
      {.pixels = INT_MAX, .ppi = INT_MAX, .want = {0, 65535}},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.pixels << " pixels at " << c.ppi);
    EXPECT_EQ(FontSizeFromHeight(c.pixels, c.ppi), c.want);
  }
}

}  // namespace
}  // namespace platform
