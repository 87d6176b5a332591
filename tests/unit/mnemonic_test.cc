/*
 * A lone & marks the mnemonic and becomes _, while a literal _ is doubled, && gives &, and a
 * trailing & is dropped.
 */
#include "platform/core/mnemonic.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(MnemonicLabelTest, KeepsUnderscoresAndAmpersands) {
  EXPECT_EQ(MnemonicLabel("Co&ncordance"), "Co_ncordance");
  EXPECT_EQ(MnemonicLabel("a_b"), "a__b");
  EXPECT_EQ(MnemonicLabel("R&&D"), "R&D");
  EXPECT_EQ(MnemonicLabel("end&"), "end");
}

}  // namespace
}  // namespace platform
