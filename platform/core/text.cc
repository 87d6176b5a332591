/*
 * Byte and code-point string helpers with 1-based positions, plus strict integer parsing and UTF-8
 * repair. SanitizeUTF8 walks its input with SequenceAt, which checks one sequence's lead and
 * continuation bytes. It copies valid runs whole and puts one U+FFFD for each ill-formed part.
 */
#include "platform/core/text.h"

#include <charconv>
#include <string>

#include "platform/core/errors.h"

namespace platform {

namespace {

bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= 32; }

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Length of the well-formed UTF-8 sequence at s[i], or 0 when it is not one.
// In that case *bad gets the length of its maximal subpart (at least 1), which
// is replaced by one U+FFFD. NUL counts as ill-formed here.
std::size_t SequenceAt(std::string_view s, std::size_t i, std::size_t* bad) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  *bad = 1;
  if (b0 != 0 && b0 < 0x80) return 1;
  std::size_t need;
  // Only the second byte has a narrowed range; after that byte the loop widens the range back to
  // 80..BF.
  unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 3;
    if (b0 == 0xE0) lo = 0xA0;  // no overlongs
    if (b0 == 0xED) hi = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 4;
    if (b0 == 0xF0) lo = 0x90;  // no overlongs
    if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;  // NUL, stray continuation byte, C0, C1, F5..FF
  }
  std::size_t k = 1;
  for (; k < need && i + k < s.size(); ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if (b < lo || b > hi) break;
    lo = 0x80;
    hi = 0xBF;
  }
  // For "\xED\xA0", A0 fails the 80..9F range at k = 1, so only ED is bad. A0 is then replaced on
  // its own, giving two U+FFFD in all.
  if (k == need) return need;
  *bad = k;
  return 0;
}

}  // namespace

std::string Trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsTrimmed(s[b])) ++b;
  while (e > b && IsTrimmed(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

int Pos(std::string_view needle, std::string_view hay, int start) {
  if (needle.empty() || start < 1 || static_cast<std::size_t>(start) > hay.size()) return 0;
  // Example: Pos("b", "abc") searches from index 0, finds the match at 1 and returns 2.
  const std::size_t at = hay.find(needle, static_cast<std::size_t>(start) - 1);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string Copy(std::string_view s, int index, int count) {
  if (index < 1) index = 1;
  const std::size_t from = static_cast<std::size_t>(index) - 1;
  // An index below 1 counts from the first byte, and substr caps the count, so Copy("hello", 4,
  // 10) gives "lo".
  if (count <= 0 || from >= s.size()) return {};
  return std::string(s.substr(from, static_cast<std::size_t>(count)));
}

std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(s);
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  // The search resumes after each match, so matches never overlap: "aaa" with "aa" replaced by "b"
  // gives "ba".
  for (std::size_t at; (at = s.find(from, i)) != std::string_view::npos; i = at + from.size()) {
    out.append(s, i, at - i);
    out.append(to);
  }
  out.append(s, i);
  return out;
}

int UTF8Pos(std::string_view needle, std::string_view hay, int start) {
  // A start one past the last code point passes this test, but the search then begins at the end,
  // where a non-empty needle is never found.
  if (needle.empty() || start < 1 || start - 1 > UTF8Length(hay)) return 0;
  const std::size_t from = UTF8ByteIndex(hay, start - 1);
  const std::size_t at = hay.find(needle, from);
  if (at == std::string_view::npos) return 0;
  return UTF8Length(hay.substr(0, at)) + 1;
}

int UTF8Length(std::string_view s) {
  int n = 0;
  for (char c : s) n += !IsContinuation(c);
  return n;
}

std::size_t UTF8ByteIndex(std::string_view s, int offset) {
  if (offset <= 0) return 0;
  int seen = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Returns the byte of the lead byte numbered `offset` from 0. In the bytes 61 C3 A9 62, offset
    // 2 is byte 3.
    if (!IsContinuation(s[i]) && seen++ == offset) return i;
  }
  return s.size();
}

std::int32_t StrToInt(std::string_view s) {
  std::int32_t v = 0;
  const char* end = s.data() + s.size();
  // from_chars takes an optional "-" and digits only: no blanks, no "+".
  const auto [ptr, ec] = std::from_chars(s.data(), end, v);
  // from_chars reports result_out_of_range for a value outside 32 bits and leaves ptr short of the
  // end when text follows the digits. Both raise the error.
  if (s.empty() || ec != std::errc() || ptr != end) {
    std::string msg = "\"";
    msg.append(s);
    msg += "\" is an invalid integer";
    throw EConvertError(msg);
  }
  return v;
}

std::string IntToStr(std::int64_t v) { return std::to_string(v); }

std::size_t LineCount(std::string_view text) {
  std::size_t lines = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A CR followed by LF is skipped, so the pair counts once, at its LF. "a\r\nb" gives 2, and a
    // trailing "\n" adds an empty last line.
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++lines;
  }
  return lines;
}

std::string SanitizeUTF8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t run = 0;  // start of the pending run of valid bytes
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t bad;
    if (const std::size_t n = SequenceAt(bytes, i, &bad)) {
      i += n;
      continue;
    }
    // The valid run before the bad part is copied whole, and then one U+FFFD stands for all of the
    // bad part's bytes.
    out.append(bytes, run, i - run);
    out.append(kReplacement);
    i += bad;
    run = i;
  }
  out.append(bytes, run);
  return out;
}

}  // namespace platform
