// Text helpers over UTF-8 byte strings. Byte positions count from 1 and 0
// means "not found", as the program's logic expects; character positions
// count Unicode code points.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Removes every byte from 0 to 32 at both ends.
std::string Trim(std::string_view s);

// 1-based byte position of the first occurrence of needle in hay at or after
// byte `start`; 0 when absent, when needle is empty or start is past the end.
int Pos(std::string_view needle, std::string_view hay, int start = 1);

// Bytes from 1-based `index`, at most `count` of them (clamped like Pascal's Copy).
std::string Copy(std::string_view s, int index, int count);

// Every occurrence of `from` replaced by `to`, scanning left to right.
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to);

// 1-based code-point position of the first occurrence of needle in hay at or
// after code point `start`; 0 when absent or needle is empty.
int UTF8Pos(std::string_view needle, std::string_view hay, int start = 1);

// Number of code points (bytes that are not UTF-8 continuation bytes).
int UTF8Length(std::string_view s);

// Byte index of code point `offset` (clamped to the end of s).
std::size_t UTF8ByteIndex(std::string_view s, int offset);

// Strict decimal signed 32-bit conversion: an optional "-" and digits, nothing
// else. Raises EConvertError(`"<s>" is an invalid integer`).
std::int32_t StrToInt(std::string_view s);

std::string IntToStr(std::int64_t v);

// The number of lines a text breaks into at its line ends (LF, CR LF and a
// lone CR each end one line): at least 1.
std::size_t LineCount(std::string_view text);

// Valid UTF-8 without NUL: each invalid sequence and each NUL becomes U+FFFD.
std::string SanitizeUTF8(std::string_view bytes);

}  // namespace platform
