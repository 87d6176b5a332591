/*
 * Turns a pane file's raw bytes into UTF-8 text. DecodePaneText chooses the encoding from a
 * leading byte-order mark, UTF16ToUTF8 converts UTF-16 units through AppendUTF8, and every path
 * ends in SanitizeUTF8. LoadPaneFile reads the whole file and passes its bytes to the same
 * decoder.
 */
#include "platform/core/pane_text.h"

#include "platform/core/text.h"
#include "platform/core/textfile.h"

namespace platform {

namespace {

// Writes one code point as 1 to 4 bytes, chosen by its range. U+00E9, for one, is below 0x800 and
// becomes C3 A9.
void AppendUTF8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string UTF16ToUTF8(std::string_view bytes, bool big_endian) {
  const auto unit = [&](std::size_t i) -> char32_t {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return big_endian ? (a << 8 | b) : (b << 8 | a);
  };
  std::string out;
  // A 2-byte unit gives at most 3 UTF-8 bytes and a 4-byte pair gives 4, so one and a half times
  // the input is enough room.
  out.reserve(bytes.size() + bytes.size() / 2);
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    const char32_t u = unit(i);
    // A pair needs four bytes left. D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600,
    // and the low unit is then skipped.
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
      const char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendUTF8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    // A lone surrogate becomes U+FFFD. The unit after an unpaired high surrogate is read again on
    // its own.
    AppendUTF8(out, (u >= 0xD800 && u <= 0xDFFF) ? 0xFFFD : u);
  }
  if (i < bytes.size()) AppendUTF8(out, 0xFFFD);  // odd last byte
  return out;
}

}  // namespace

std::string DecodePaneText(std::string_view bytes) {
  // Every result still goes through SanitizeUTF8, because a UTF-16 NUL unit comes out of
  // AppendUTF8 as a NUL byte.
  if (bytes.starts_with("\xEF\xBB\xBF")) return SanitizeUTF8(bytes.substr(3));
  if (bytes.starts_with("\xFF\xFE")) return SanitizeUTF8(UTF16ToUTF8(bytes.substr(2), false));
  if (bytes.starts_with("\xFE\xFF")) return SanitizeUTF8(UTF16ToUTF8(bytes.substr(2), true));
  return SanitizeUTF8(bytes);
}

std::string LoadPaneFile(const std::string& path) { return DecodePaneText(ReadWholeFile(path)); }

}  // namespace platform
