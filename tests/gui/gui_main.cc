#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdio>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Listing the tests needs no display; running them does, and without one
  // every test must fail rather than pass untried.
  if (!testing::GTEST_FLAG(list_tests)) {
    int gtk_argc = 0;
    char** gtk_argv = nullptr;
    if (!gtk_init_check(&gtk_argc, &gtk_argv)) {
      std::fprintf(stderr, "gui_tests: cannot open the X display (run under scripts/with-x)\n");
      return 1;
    }
  }
  return RUN_ALL_TESTS();
}
