/*
 * Pins the help text byte for byte and checks the shape of the about text. The about text must
 * have six lines, no CR and no empty line, with the permissions notice last. Its first line must
 * name the release and end with a period, and its credits must run English, French, Greek.
 */
#include "reader/core/help_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace reader {
namespace {

TEST(HelpTextsTest, HelpTextIsExact) {
  const std::string_view help = kHelpText;
  EXPECT_EQ(help,
            "Double-click on a Greek word to display its parsing on the \n"
            "menu bar\n"
            "Click on the parsing to copy it or to see parsing code definitions.\n"
            "Terminate program with Files > Quit to save window position\n"
            "and size, open books, font and cursor location.\n"
            "Bible book texts must be stored in the program's home folder.");
  // The text has no trailing newline, and 306 is its length in bytes.
  EXPECT_EQ(help.size(), 306u);
}

TEST(HelpTextsTest, AboutTextIsSixLinesEndingWithThePermissions) {
  const std::string_view about = kAboutText;
  EXPECT_EQ(std::count(about.begin(), about.end(), '\n'), 5);
  EXPECT_EQ(about.find('\r'), std::string_view::npos);
  EXPECT_EQ(about.find("\n\n"), std::string_view::npos);
  EXPECT_TRUE(about.ends_with("\nPermissions have not been obtained."));
  const std::string_view first = about.substr(0, about.find('\n'));
  EXPECT_NE(first.find("freeware"), std::string_view::npos);
  EXPECT_NE(first.find("July 2021"), std::string_view::npos);
  EXPECT_TRUE(first.ends_with("."));
  // The credits go English, French, Greek.
  EXPECT_LT(about.find("\nESV: "), about.find("\nNEG: "));
  EXPECT_LT(about.find("\nNEG: "), about.find("\nGNT: "));
}

}  // namespace
}  // namespace reader
