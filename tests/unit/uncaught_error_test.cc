/*
 * Checks that UncaughtErrorText adds a full stop only when the message lacks one, then appends the
 * OK and Abort prompts.
 */
#include "platform/core/uncaught_error.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(UncaughtErrorTextTest, AddsTheFullStopOnce) {
  EXPECT_EQ(UncaughtErrorText("\"x\" is an invalid integer"),
            "\"x\" is an invalid integer.\n\nPress OK to ignore and risk data corruption.\n"
            "Press Abort to kill the program.");
  // The message already ends in a full stop, so no second one is added.
  EXPECT_EQ(UncaughtErrorText("Done."),
            "Done.\n\nPress OK to ignore and risk data corruption.\nPress Abort to kill the program.");
}

}  // namespace
}  // namespace platform
