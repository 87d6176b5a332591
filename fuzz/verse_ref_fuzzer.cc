// The verse-reference walk over any pane text, held against the same walk
// done character by character, and the reference's conversion. Input: two
// bytes for the selection start (little-endian, less 8, so that starts before
// the text occur too), then the pane file's bytes, made valid UTF-8 as the
// pane would.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "reader/core/verse_ref.h"

namespace {

// The three walks over code points; nullopt where the colon walk or the
// forward walk would leave the text.
std::optional<std::string> WalkByCharacters(const std::vector<char32_t>& t, int sel_start) {
  const long n = static_cast<long>(t.size());
  const long s = std::clamp<long>(sel_start, 0, n);
  long c = s;
  do {
    if (--c < 0) return std::nullopt;
  } while (t[static_cast<size_t>(c)] != U':');
  // Position -1, before the text, bounds the reference as a line feed does.
  long b = c;
  do {
    --b;
  } while (b >= 0 && t[static_cast<size_t>(b)] != U'\n' && t[static_cast<size_t>(b)] != U' ');
  long e = b;
  do {
    if (++e >= n) return std::nullopt;
  } while (t[static_cast<size_t>(e)] != U' ' && t[static_cast<size_t>(e)] != U'\t');
  // Trim: every code point up to U+0020 at both ends.
  long from = b + 1, to = e;
  while (from < to && t[static_cast<size_t>(from)] <= 32) ++from;
  while (to > from && t[static_cast<size_t>(to - 1)] <= 32) --to;
  return fuzz::EncodeUTF8(t, static_cast<size_t>(from), static_cast<size_t>(to));
}

// Chapter and verse as the bytes before and after the first colon give them.
std::optional<std::pair<int, int>> ExpectedNumbers(std::string_view ref) {
  const size_t colon = ref.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const auto chapter = fuzz::ParseInt32(ref.substr(0, colon));
  const auto verse = fuzz::ParseInt32(ref.substr(colon + 1));
  if (!chapter || !verse) return std::nullopt;
  return std::pair<int, int>{*chapter, *verse};
}

void CheckConversion(std::string_view ref) {
  std::optional<std::pair<int, int>> got;
  try {
    got = reader::ParseVerseReference(ref);
  } catch (const platform::EConvertError&) {
  }
  FUZZ_CHECK(got == ExpectedNumbers(ref));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Cursor in(fuzz::AsText(data, size));
  const int lo = in.Byte();
  const int sel_start = (lo | in.Byte() << 8) - 8;
  const std::string text = platform::SanitizeUTF8(in.Rest());
  const std::optional<std::vector<char32_t>> cps = fuzz::DecodeUTF8(text);
  FUZZ_CHECK(cps.has_value());

  const std::optional<std::string> ref = reader::FindVerseReference(text, sel_start);
  FUZZ_CHECK(ref == WalkByCharacters(*cps, sel_start));
  if (ref) {
    FUZZ_CHECK(fuzz::IsCleanUTF8(*ref));
    CheckConversion(*ref);
  }
  CheckConversion(in.Rest());
  return 0;
}
