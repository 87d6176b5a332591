/*
 * Checks the pane sizes derived from the window size. The width is a quarter of the window width,
 * rounded half to even, less 13. The height is the window height less 50, and both can go
 * negative.
 */
#include "reader/core/layout.h"

#include <gtest/gtest.h>

#include <array>

namespace reader {
namespace {

TEST(LayoutTest, PaneWidthRoundsAQuarterHalfToEven) {
  struct Case {
    int window_width, want;
  };
  // For example, 1158 / 4 = 289.5 rounds to the even 290, and less 13 gives 277; 1154 / 4 = 288.5
  // rounds to 288, giving 275.
  static constexpr std::array<Case, 10> kCases{{
      {.window_width = 1158, .want = 277},  // 289.5 -> 290
      {.window_width = 1162, .want = 277},  // 290.5 -> 290
      {.window_width = 1156, .want = 276},
      {.window_width = 1154, .want = 275},  // 288.5 -> 288
      {.window_width = 1000, .want = 237},
      {.window_width = 1001, .want = 237},  // 250.25 -> 250
      {.window_width = 1003, .want = 238},  // 250.75 -> 251
      {.window_width = 54, .want = 1},      // 13.5 -> 14
      {.window_width = 53, .want = 0},
      {.window_width = 0, .want = -13},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.window_width);
    EXPECT_EQ(PaneWidthFor(c.window_width), c.want);
  }
}

TEST(LayoutTest, PaneHeightIsWindowHeightLessFifty) {
  EXPECT_EQ(PaneHeightFor(599), 549);
  EXPECT_EQ(PaneHeightFor(50), 0);
  EXPECT_EQ(PaneHeightFor(10), -40);
}

}  // namespace
}  // namespace reader
