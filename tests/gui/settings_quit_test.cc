// Files > Quit when the settings file cannot be written as it stands: a
// failed write, a directory in the way, a working directory that may not be
// written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/uncaught_error.h"
#include "platform/gtk/application.h"
#include "reader/forms/unit1.h"
#include "tests/gui/gui_support.h"
#include "tests/support/settings_sample.h"
#include "tests/support/file_size_limit.h"

namespace quadrivo_test {
namespace {

namespace fs = std::filesystem;

// Chooses Files > Quit and answers the error box with OK; returns its text.
std::string QuitAnsweringTheErrorBox(reader::TForm1& f) {
  std::string text = "(no error box)";
  AnswerNextDialog([&](GtkWidget* box, const std::string& t) {
    text = t;
    gtk_dialog_response(GTK_DIALOG(box), platform::kErrorBoxOK);
  });
  Click(f.MenuItem3);
  return text;
}

TEST(SettingsQuit, AFailedWriteKeepsTheWindowAndThePreviousFile) {
  WorkDir dir("book");
  reader::TForm1& f = StartReader();
  Click(f.MenuItem12);

  fs::create_directory("quadrivo.ini");
  EXPECT_EQ(QuitAnsweringTheErrorBox(f), platform::UncaughtErrorText("Access denied"));
  EXPECT_FALSE(platform::Application().Terminated());
  EXPECT_TRUE(f.Visible());
  EXPECT_TRUE(fs::is_directory("quadrivo.ini"));
  EXPECT_TRUE(Leftovers().empty());
  fs::remove("quadrivo.ini");

  const std::string previous = SettingsText(MovedMatthewSettings());
  dir.Write("quadrivo.ini", previous);
  {
    FileSizeLimit limit(8);
    EXPECT_EQ(QuitAnsweringTheErrorBox(f), platform::UncaughtErrorText("Disk write error"));
  }
  EXPECT_FALSE(platform::Application().Terminated());
  EXPECT_TRUE(f.Visible());
  EXPECT_EQ(dir.Read("quadrivo.ini"), previous);
  EXPECT_TRUE(Leftovers().empty());

  // Quit again once the file can be written: the design's window and font.
  Click(f.MenuItem3);
  EXPECT_TRUE(platform::Application().Terminated());
  EXPECT_EQ(dir.Read("quadrivo.ini"), SettingsText(MatthewSettings()));
  EXPECT_EQ(OpenFilesHere(), 0);
}

// Runs what follows as nobody when root runs the tests, so that permissions
// count as they do for any user; the X connection is already open.
class NotRoot {
 public:
  NotRoot() {
    if (geteuid() != 0) return;
    dropped_ = setegid(kNobody) == 0 && seteuid(kNobody) == 0;
    if (!dropped_) ADD_FAILURE() << "could not give up root";
  }
  ~NotRoot() {
    if (dropped_ && (seteuid(0) != 0 || setegid(0) != 0)) std::abort();
  }
  NotRoot(const NotRoot&) = delete;
  NotRoot& operator=(const NotRoot&) = delete;

  static constexpr uid_t kNobody = 65534;

 private:
  bool dropped_ = false;
};

// A working directory that may not be written: a settings file that may is
// written where it stands, one that may not stays as it was.
TEST(SettingsQuit, AReadOnlyWorkingDirectoryWritesOnlyAWritableFile) {
  WorkDir dir("book");
  reader::TForm1& f = StartReader();
  Click(f.MenuItem12);
  const std::string previous = SettingsText(MovedMatthewSettings());
  dir.Write("quadrivo.ini", previous);
  if (geteuid() == 0) {
    ASSERT_EQ(chown("quadrivo.ini", NotRoot::kNobody, NotRoot::kNobody), 0);
  }
  fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec);

  fs::permissions("quadrivo.ini", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  {
    NotRoot user;
    EXPECT_EQ(QuitAnsweringTheErrorBox(f), platform::UncaughtErrorText("Access denied"));
  }
  EXPECT_FALSE(platform::Application().Terminated());
  EXPECT_TRUE(f.Visible());
  EXPECT_EQ(dir.Read("quadrivo.ini"), previous);

  fs::permissions("quadrivo.ini", fs::perms::owner_write, fs::perm_options::add);
  {
    NotRoot user;
    Click(f.MenuItem3);
  }
  EXPECT_TRUE(platform::Application().Terminated());
  EXPECT_EQ(dir.Read("quadrivo.ini"), SettingsText(MatthewSettings()));
  EXPECT_TRUE(Leftovers().empty());
  fs::permissions(".", fs::perms::owner_write, fs::perm_options::add);
}

}  // namespace
}  // namespace quadrivo_test
