#include "platform/core/font_size.h"

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

// n / d rounded half away from zero, for d > 0.
std::int64_t DivRound(std::int64_t n, std::int64_t d) { return n < 0 ? -((-n + d / 2) / d) : (n + d / 2) / d; }

}  // namespace

FontSize FontSizeFromPoints(int points, int ppi) {
  const std::int64_t res = std::max(ppi, 1);
  // round(p * res / 72) <= max exactly when p * res <= 72 * max + 35.
  const std::int64_t largest = (72 * std::int64_t{kMaxFontPixelHeight} + 35) / res;
  const std::int64_t p = std::clamp<std::int64_t>(points, -largest, largest);
  return {static_cast<int>(p), static_cast<int>(-DivRound(p * res, 72))};
}

FontSize FontSizeFromHeight(int pixels, int ppi) {
  const std::int64_t res = std::max(ppi, 1);
  const std::int64_t h = std::clamp<std::int64_t>(pixels, -kMaxFontPixelHeight, kMaxFontPixelHeight);
  return {static_cast<int>(DivRound((h < 0 ? -h : h) * 72, res)), static_cast<int>(h)};
}

}  // namespace platform
