/*
 * Checks LineCount over a table of texts. Each LF, each lone CR and each CRLF pair ends one line,
 * and the count is the number of ends plus one. So an empty text counts one line, a trailing end
 * adds an empty last line, and "\r\r\n\n" (CR, CRLF, LF) counts 4.
 */
#include "platform/dialogs.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace platform {
namespace {

using namespace std::literals;

TEST(LineCountTest, CountsEachLineEndOnceWhateverItsForm) {
  struct Case {
    std::string_view text;
    std::size_t want;
  };
  static constexpr std::array<Case, 10> kCases{{
      {.text = "", .want = 1},
      {.text = "N- noun", .want = 1},
      {.text = "N- noun\n", .want = 2},
      {.text = "a\nb\nc", .want = 3},
      {.text = "a\r\nb\r\nc", .want = 3},
      {.text = "a\rb", .want = 2},
      {.text = "a\r", .want = 2},
      {.text = "\n\r", .want = 3},
      {.text = "\r\r\n\n", .want = 4},
      {.text = "a\0b\tc"sv, .want = 1},
  }};
  for (const Case& c : kCases) {
    // PrintToString escapes CR, LF and NUL, so a failing case is readable in the trace.
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(LineCount(c.text), c.want);
  }
}

}  // namespace
}  // namespace platform
