#include "platform/core/errors.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/text.h"

namespace platform {
namespace {

using namespace std::literals;

// A conversion error quotes the bytes it could not convert, a NUL among them:
// what() ends at the NUL, the message goes on, in a copy too.
TEST(ExceptionTest, MessageKeepsTheBytesAfterANul) {
  try {
    StrToInt(
        "\0"
        "1"sv);
    FAIL() << "converted";
  } catch (const EConvertError& e) {
    const Exception copy = e;
    EXPECT_EQ(copy.Message(),
              "\"\0"
              "1\" is an invalid integer"s);
  }
}

}  // namespace
}  // namespace platform
