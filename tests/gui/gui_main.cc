#include <gtest/gtest.h>
#include <gtk/gtk.h>

namespace {

// GTK starts only when tests run, so listing them needs no display.
class GtkEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    int argc = 0;
    char** argv = nullptr;
    if (!gtk_init_check(&argc, &argv)) GTEST_SKIP() << "no X display";
  }
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::AddGlobalTestEnvironment(new GtkEnvironment);
  return RUN_ALL_TESTS();
}
