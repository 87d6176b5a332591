// The in-memory line sources keep the file reader's contract no looser: a
// line is spoiled by the next read and by the test for the end, so a parser
// that keeps a line too long fails with them as it would on a file.
#include "platform/core/line_source.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "tests/unit/failing_lines.h"

namespace platform {
namespace {

TEST(InMemoryLinesTest, ALineIsSpoiledByTheNextReadAndByEof) {
  const std::string text = "Βίβλος γενέσεως\nἸησοῦ\n";
  struct Case {
    std::string name;
    std::function<void(LineSource&)> next;
  };
  const Case kCases[] = {
      {"ReadLine", [](LineSource& s) { s.ReadLine(); }},
      {"Eof", [](LineSource& s) { s.Eof(); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    MemoryLines memory(text);
    quadrivo_test::FailingLines failing({"Βίβλος γενέσεως", "Ἰησοῦ"});
    for (LineSource* source : {static_cast<LineSource*>(&memory), static_cast<LineSource*>(&failing)}) {
      const std::string_view first = source->ReadLine();
      ASSERT_EQ(first, "Βίβλος γενέσεως");
      c.next(*source);
      EXPECT_EQ(first.find_first_not_of('\xFF'), std::string_view::npos) << first;
    }
  }
}

}  // namespace
}  // namespace platform
