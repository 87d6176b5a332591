// Any bytes as a pane file. What a pane receives must be valid UTF-8 without
// NUL whatever the file holds; clean text must come through unchanged, and
// line ends must survive the decoding.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/core/pane_text.h"
#include "platform/core/text.h"

namespace {

size_t CountOf(std::string_view s, char c) { return static_cast<size_t>(std::count(s.begin(), s.end(), c)); }

// Bytes are paired into 16-bit units, and an odd trailing byte is dropped.
std::vector<char16_t> Units(std::string_view bytes, bool big_endian) {
  std::vector<char16_t> units;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    // With little-endian order the bytes 0x41 0x00 give 0x0041.
    units.push_back(static_cast<char16_t>(big_endian ? (a << 8 | b) : (b << 8 | a)));
  }
  return units;
}

// True when the units hold no NUL and every surrogate is in a proper pair.
bool IsCleanUTF16(const std::vector<char16_t>& units) {
  for (size_t i = 0; i < units.size(); ++i) {
    const char16_t u = units[i];
    // A NUL or a low surrogate with no high surrogate before it fails.
    if (u == 0 || (u >= 0xDC00 && u <= 0xDFFF)) return false;
    if (u >= 0xD800 && u <= 0xDBFF) {
      // A high surrogate needs a low surrogate next; the ++i skips that partner.
      if (i + 1 == units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF) return false;
      ++i;
    }
  }
  return true;
}

std::vector<char16_t> ToUTF16(const std::vector<char32_t>& cps) {
  std::vector<char16_t> units;
  for (const char32_t cp : cps) {
    if (cp < 0x10000) {
      units.push_back(static_cast<char16_t>(cp));
    } else {
      // U+1F600 minus 0x10000 is 0xF600, which gives 0xD83D and 0xDE00.
      units.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    }
  }
  return units;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = fuzz::AsText(data, size);
  const std::string text = platform::DecodePaneText(bytes);

  const std::optional<std::vector<char32_t>> cps = fuzz::DecodeUTF8(text);
  FUZZ_CHECK(cps.has_value());
  // The decoder's output must already be fully sanitized, so sanitizing it again changes nothing.
  FUZZ_CHECK(platform::SanitizeUTF8(text) == text);

  // These two byte-order marks select the UTF-16 path; any other input is treated as 8-bit.
  const bool le = bytes.starts_with("\xFF\xFE");
  const bool be = bytes.starts_with("\xFE\xFF");
  if (le || be) {
    const std::string_view body = bytes.substr(2);
    const std::vector<char16_t> units = Units(body, be);
    FUZZ_CHECK(CountOf(text, '\n') == static_cast<size_t>(std::count(units.begin(), units.end(), u'\n')));
    FUZZ_CHECK(CountOf(text, '\r') == static_cast<size_t>(std::count(units.begin(), units.end(), u'\r')));
    // Only an even-length, clean body must round-trip exactly: the decoded code points, re-encoded
    // as UTF-16, must equal the input units.
    if (body.size() % 2 == 0 && IsCleanUTF16(units)) FUZZ_CHECK(ToUTF16(*cps) == units);
  } else {
    // A UTF-8 byte-order mark is left out before the counts are compared.
    const std::string_view body = bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes;
    FUZZ_CHECK(CountOf(text, '\n') == CountOf(body, '\n'));
    FUZZ_CHECK(CountOf(text, '\r') == CountOf(body, '\r'));
    // Clean UTF-8 must come through byte for byte.
    if (fuzz::IsCleanUTF8(body)) FUZZ_CHECK(text == body);
  }
  return 0;
}
