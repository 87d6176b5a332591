// A font as the program's controls hold it. Each control owns its own TFont;
// assigning copies every attribute.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

enum class TFontPitch { fpDefault, fpVariable, fpFixed };
enum class TFontQuality {
  fqDefault,
  fqDraft,
  fqProof,
  fqNonAntialiased,
  fqAntialiased,
  fqCleartype,
  fqCleartypeNatural
};

struct TFontStyles {
  bool bold = false, italic = false, underline = false, strike_out = false;
  bool operator==(const TFontStyles&) const = default;
};

using TColor = std::int32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clDefault = 0x20000000;
inline constexpr int DEFAULT_CHARSET = 1;

class TFont {
 public:
  TFont() = default;

  const std::string& Name() const { return name_; }
  void SetName(const std::string& n) { name_ = n; }

  // Size in points and Height in pixels (negative: the characters' height)
  // describe one value; setting either sets the other at the screen's
  // resolution. Both are held within what the panes can draw (font_size.h).
  int Size() const { return size_; }
  void SetSize(int points);
  int Height() const { return height_; }
  void SetHeight(int pixels);

  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles s) { style_ = s; }
  TColor Color() const { return color_; }
  void SetColor(TColor c) { color_ = c; }
  TFontPitch Pitch() const { return pitch_; }
  void SetPitch(TFontPitch p) { pitch_ = p; }
  TFontQuality Quality() const { return quality_; }
  void SetQuality(TFontQuality q) { quality_ = q; }
  int CharSet() const { return charset_; }
  void SetCharSet(int c) { charset_ = c; }

  // Same character set, colour, size, pixel height, name, pitch, quality, style.
  bool IsEqual(const TFont& o) const;

 private:
  std::string name_ = "default";
  int size_ = 0;
  int height_ = 0;
  TFontStyles style_;
  TColor color_ = clDefault;
  TFontPitch pitch_ = TFontPitch::fpDefault;
  TFontQuality quality_ = TFontQuality::fqDefault;
  int charset_ = DEFAULT_CHARSET;
};

// Pixels per inch of the screen (96 until the application is initialized).
int ScreenPixelsPerInch();

}  // namespace platform
