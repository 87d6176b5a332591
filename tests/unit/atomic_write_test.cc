#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/file_io.h"
#include "platform/core/textfile.h"
#include "tests/support/file_size_limit.h"
#include "tests/unit/in_child.h"
#include "tests/unit/in_out_message.h"
#include "tests/support/scoped_temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using quadrivo_test::ChildResult;
using quadrivo_test::GiveToNotRootUser;
using quadrivo_test::InChild;
using quadrivo_test::InOutMessage;
using quadrivo_test::RunAs;
using quadrivo_test::ScopedTempDir;

struct stat LinkStat(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
  return st;
}

class WriteFileAtomicallyTest : public testing::Test {
 protected:
  // Every name under the directory, to see that no temporary file is left.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir_.path())) {
      names.push_back(entry.path().lexically_relative(dir_.path()).string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // Writes `content` through `path` as a user who is not root, in a child
  // that reports the message it met ("" for none).
  ChildResult WriteAsNotRoot(const std::string& path, const std::string& content) {
    return InChild([&] { return InOutMessage([&] { WriteFileAtomically(path, content); }); }, RunAs::kNotRoot,
                   dir_.path());
  }

  ScopedTempDir dir_;
};

TEST_F(WriteFileAtomicallyTest, ReplacesOrCreatesTheFile) {
  const mode_t old_mask = umask(022);
  WriteFileAtomically(dir_.Path("new.ini"), "1\n2\n");
  umask(old_mask);
  EXPECT_EQ(dir_.Read("new.ini"), "1\n2\n");
  EXPECT_EQ(LinkStat(dir_.Path("new.ini")).st_mode & 07777, 0644u);

  dir_.Write("old.ini", "a much longer previous content\n");
  WriteFileAtomically(dir_.Path("old.ini"), "");
  EXPECT_EQ(dir_.Read("old.ini"), "");
  EXPECT_EQ(Names(), (std::vector<std::string>{"new.ini", "old.ini"}));
}

TEST_F(WriteFileAtomicallyTest, ADirectoryInTheWayIsLeftAlone) {
  fs::create_directory(dir_.Path("quadrivo.ini"));
  dir_.Write("quadrivo.ini/inside", "kept");
  EXPECT_EQ(InOutMessage([&] { WriteFileAtomically(dir_.Path("quadrivo.ini"), "1\n"); }), "Access denied");
  EXPECT_EQ(dir_.Read("quadrivo.ini/inside"), "kept");
  EXPECT_EQ(Names(), (std::vector<std::string>{"quadrivo.ini", "quadrivo.ini/inside"}));
}

TEST_F(WriteFileAtomicallyTest, AFailedWriteKeepsThePreviousFileWhole) {
  const std::string previous = "200\n200\n1158\n599\n";
  dir_.Write("quadrivo.ini", previous);
  std::string message;
  {
    quadrivo_test::FileSizeLimit limit(8);
    message = InOutMessage([&] { WriteFileAtomically(dir_.Path("quadrivo.ini"), std::string(100, '9')); });
  }

  EXPECT_EQ(message, "Disk write error");
  EXPECT_EQ(dir_.Read("quadrivo.ini"), previous);
  EXPECT_EQ(Names(), std::vector<std::string>{"quadrivo.ini"});
}

TEST_F(WriteFileAtomicallyTest, AMissingDirectoryCreatesNothing) {
  EXPECT_EQ(InOutMessage([&] { WriteFileAtomically(dir_.Path("gone/quadrivo.ini"), "1\n"); }), "File not found");
  EXPECT_EQ(InOutMessage([] { WriteFileAtomically("", "1\n"); }), "File not found");
  EXPECT_TRUE(Names().empty());
}

// Settings kept elsewhere and linked in: the links stay links, and the file
// at the end of them takes the new text, or is made when it is missing.
TEST(WriteFileAtomicallyLinkTest, ALinkStaysALinkAndItsFileTakesTheText) {
  struct Case {
    std::string name;
    std::vector<std::pair<std::string, std::string>> links;  // name, target ("@" is the directory)
    bool file_exists;
  };
  const std::vector<Case> kCases = {
      {"relative", {{"quadrivo.ini", "keep/settings.ini"}}, true},
      {"absolute", {{"quadrivo.ini", "@/keep/settings.ini"}}, true},
      {"chain", {{"quadrivo.ini", "hops/one"}, {"hops/one", "../keep/settings.ini"}}, true},
      {"dangling", {{"quadrivo.ini", "keep/settings.ini"}}, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ScopedTempDir dir;
    fs::create_directory(dir.Path("keep"));
    fs::create_directory(dir.Path("hops"));
    if (c.file_exists) dir.Write("keep/settings.ini", "old\n");
    for (auto [from, to] : c.links) {
      if (to[0] == '@') to = dir.path() + to.substr(1);
      fs::create_symlink(to, dir.Path(from));
    }
    WriteFileAtomically(dir.Path("quadrivo.ini"), "new\n");
    EXPECT_EQ(dir.Read("keep/settings.ini"), "new\n");
    // The links are as they were, and nothing is left beside them or the file.
    std::vector<std::string> names, want = {"hops", "keep", "keep/settings.ini"};
    for (auto [from, to] : c.links) {
      if (to[0] == '@') to = dir.path() + to.substr(1);
      EXPECT_TRUE(fs::is_symlink(dir.Path(from))) << from;
      EXPECT_EQ(fs::read_symlink(dir.Path(from)), to) << from;
      want.push_back(from);
    }
    for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
      names.push_back(entry.path().lexically_relative(dir.path()).string());
    std::sort(names.begin(), names.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(names, want);
  }
}

TEST_F(WriteFileAtomicallyTest, LinksThatGoRoundAreRefused) {
  fs::create_symlink("b", dir_.Path("quadrivo.ini"));
  fs::create_symlink("quadrivo.ini", dir_.Path("b"));
  EXPECT_EQ(InOutMessage([&] { WriteFileAtomically(dir_.Path("quadrivo.ini"), "1\n"); }), "Path not found");
  EXPECT_EQ(Names(), (std::vector<std::string>{"b", "quadrivo.ini"}));
}

TEST_F(WriteFileAtomicallyTest, KeepsThePermissionBitsOwnerAndGroup) {
  const mode_t old_mask = umask(022);
  // Root may give the file to anyone; another user keeps their own.
  const bool root = geteuid() == 0;
  const uid_t uid = root ? 1234 : geteuid();
  const gid_t gid = root ? 5678 : getegid();
  for (const mode_t mode : {0600, 0640, 0604}) {
    SCOPED_TRACE(mode);
    const std::string path = dir_.Write("quadrivo.ini", "old\n");
    ASSERT_EQ(chown(path.c_str(), uid, gid), 0);
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    WriteFileAtomically(path, "new\n");
    EXPECT_EQ(dir_.Read("quadrivo.ini"), "new\n");
    const struct stat st = LinkStat(path);
    EXPECT_EQ(st.st_mode & 07777, mode);
    EXPECT_EQ(st.st_uid, uid);
    EXPECT_EQ(st.st_gid, gid);
  }
  umask(old_mask);
  EXPECT_EQ(Names(), std::vector<std::string>{"quadrivo.ini"});
}

// The user's own refusal holds, though the directory would let the file be
// replaced.
TEST_F(WriteFileAtomicallyTest, AFileTheUserMayNotWriteStaysAsItIs) {
  ASSERT_TRUE(GiveToNotRootUser(dir_.path()));
  struct Case {
    mode_t mode;
    bool hard_linked;
  };
  // A file written in place is read first, so that a failed write can put
  // its text back: one that may be written but not read is refused too.
  for (const Case c : {Case{0444, false}, Case{0000, false}, Case{0200, true}}) {
    SCOPED_TRACE(c.mode);
    fs::remove(dir_.Path("quadrivo.ini"));
    fs::remove(dir_.Path("other.ini"));
    const std::string path = dir_.Write("quadrivo.ini", "old\n");
    if (c.hard_linked) fs::create_hard_link(path, dir_.Path("other.ini"));
    ASSERT_TRUE(GiveToNotRootUser(path));
    ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    const ChildResult r = WriteAsNotRoot(path, "new\n");
    if (r.skipped) GTEST_SKIP() << r.failure;
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(r.value, "Access denied");
    EXPECT_EQ(dir_.Read("quadrivo.ini"), "old\n");
    EXPECT_EQ(LinkStat(path).st_mode & 07777, c.mode);
    EXPECT_EQ(Names(), c.hard_linked ? (std::vector<std::string>{"other.ini", "quadrivo.ini"})
                                     : std::vector<std::string>{"quadrivo.ini"});
  }
}

TEST_F(WriteFileAtomicallyTest, RootWritesAReadOnlyFile) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may write a file of mode 444";
  const std::string path = dir_.Write("quadrivo.ini", "old\n");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  WriteFileAtomically(path, "new\n");
  EXPECT_EQ(dir_.Read("quadrivo.ini"), "new\n");
  EXPECT_EQ(LinkStat(path).st_mode & 07777, 0444u);
}

TEST_F(WriteFileAtomicallyTest, AFileWithOtherNamesKeepsThem) {
  const std::string path = dir_.Write("quadrivo.ini", "old\n");
  fs::create_directory(dir_.Path("elsewhere"));
  fs::create_hard_link(path, dir_.Path("elsewhere/settings.ini"));
  const ino_t inode = LinkStat(path).st_ino;
  WriteFileAtomically(path, "new\n");
  EXPECT_EQ(dir_.Read("quadrivo.ini"), "new\n");
  EXPECT_EQ(dir_.Read("elsewhere/settings.ini"), "new\n");
  EXPECT_EQ(LinkStat(path).st_ino, inode);
  EXPECT_EQ(LinkStat(path).st_nlink, 2u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"elsewhere", "elsewhere/settings.ini", "quadrivo.ini"}));
}

// In a directory that may not be written, the file that may is written in
// place; one that does not exist yet can't be made.
TEST_F(WriteFileAtomicallyTest, WritesInPlaceWhereNoFileCanBeMadeBeside) {
  fs::create_directory(dir_.Path("ro"));
  const std::string path = dir_.Write("ro/quadrivo.ini", "a much longer previous content\n");
  ASSERT_TRUE(GiveToNotRootUser(dir_.path()) && GiveToNotRootUser(dir_.Path("ro")) && GiveToNotRootUser(path));
  ASSERT_EQ(chmod(path.c_str(), 0600), 0);
  ASSERT_EQ(chmod(dir_.Path("ro").c_str(), 0555), 0);
  const ino_t inode = LinkStat(path).st_ino;

  const ChildResult r = WriteAsNotRoot(path, "new\n");
  if (r.skipped) GTEST_SKIP() << r.failure;
  ASSERT_EQ(r.failure, "");
  EXPECT_EQ(r.value, "");
  EXPECT_EQ(dir_.Read("ro/quadrivo.ini"), "new\n");
  EXPECT_EQ(LinkStat(path).st_ino, inode);
  EXPECT_EQ(LinkStat(path).st_mode & 07777, 0600u);

  const ChildResult missing = WriteAsNotRoot(dir_.Path("ro/other.ini"), "new\n");
  ASSERT_EQ(missing.failure, "");
  EXPECT_EQ(missing.value, "Access denied");
  EXPECT_EQ(Names(), (std::vector<std::string>{"ro", "ro/quadrivo.ini"}));
}

// What is no regular file is never replaced: it is written as it is, and a
// FIFO that nobody reads fails at once rather than holding the window.
TEST_F(WriteFileAtomicallyTest, AFifoOrADeviceIsWrittenInPlace) {
  const std::string fifo = dir_.Path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  fs::create_symlink("/dev/null", dir_.Path("to-null"));
  ASSERT_TRUE(GiveToNotRootUser(dir_.path()) && GiveToNotRootUser(fifo));

  // As a user who is not root, so that no mistake can replace /dev/null.
  const ChildResult null = WriteAsNotRoot(dir_.Path("to-null"), "new\n");
  if (null.skipped) GTEST_SKIP() << null.failure;
  ASSERT_EQ(null.failure, "");
  EXPECT_EQ(null.value, "");
  EXPECT_TRUE(fs::is_symlink(dir_.Path("to-null")));
  EXPECT_TRUE(S_ISCHR(LinkStat("/dev/null").st_mode));

  const ChildResult unread = WriteAsNotRoot(fifo, "new\n");
  ASSERT_EQ(unread.failure, "");
  EXPECT_EQ(unread.value, "File access denied");

  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const ChildResult read = WriteAsNotRoot(fifo, "1\n2\n");
  ASSERT_EQ(read.failure, "");
  EXPECT_EQ(read.value, "");
  char buf[16] = {};
  EXPECT_EQ(::read(reader, buf, sizeof buf), 4);
  EXPECT_STREQ(buf, "1\n2\n");
  close(reader);
  EXPECT_TRUE(S_ISFIFO(LinkStat(fifo).st_mode));
  EXPECT_EQ(Names(), (std::vector<std::string>{"fifo", "to-null"}));
}

// A Quit killed before its rename leaves "<file>.tmp-<pid>-<n>" behind. The
// next one removes such files that no live writer holds locked, and nothing
// else. The pid in a name decides nothing: a writer in another pid namespace
// (a container sharing the folder) has one that names no process here, or
// another one. The writer runs as a user who is not root, as the writers it
// meets may be other users.
TEST_F(WriteFileAtomicallyTest, RemovesOnlyWhatNoLiveWriterHolds) {
  const pid_t dead = fork();
  ASSERT_GE(dead, 0);
  if (dead == 0) _exit(0);
  ASSERT_EQ(waitpid(dead, nullptr, 0), dead);
  const std::string d = std::to_string(dead);
  const std::string tmp = "quadrivo.ini.tmp-";
  const bool root = geteuid() == 0;
  struct Case {
    std::string name;
    bool locked;  // a live writer holds it
    bool others;  // root's, when the writer is nobody
    mode_t mode;
    bool kept;
  };
  std::vector<Case> cases = {
      {tmp + d + "-0", false, false, 0644, false},
      {tmp + d + "-17", false, false, 0600, false},
      {tmp + "1-0", false, false, 0644, false},  // init lives, but holds no such file
      {tmp + std::to_string(getpid()) + "-0", false, false, 0644, false},
      {tmp + d + "-1", true, false, 0644, true},  // a live writer in another pid namespace
      {tmp + "1-1", true, false, 0600, true},
      {tmp + d + "-0x", false, false, 0644, true},
      {tmp + d + "-", false, false, 0644, true},
      {tmp + "0" + d + "-0", false, false, 0644, true},
      {tmp + d + "-00", false, false, 0644, true},
      {tmp + d, false, false, 0644, true},
      {"other.ini.tmp-" + d + "-0", false, false, 0644, true},
      {"quadrivo.ini.tmp" + d + "-0", false, false, 0644, true},
  };
  if (root) {
    cases.insert(cases.end(), {
                                  {tmp + std::to_string(getpid()) + "-1", true, true, 0644, true},  // a live writer
                                  {tmp + "1-2", true, true, 0600, true},
                                  {tmp + d + "-2", false, true, 0644, false},  // dead, and its file can be locked
                                  {tmp + d + "-3", false, true, 0600, true},   // cannot be opened, so not locked
                              });
  }
  ASSERT_TRUE(GiveToNotRootUser(dir_.path()));
  ASSERT_TRUE(GiveToNotRootUser(dir_.Write("quadrivo.ini", "old\n")));
  std::vector<std::unique_ptr<file_io::UniqueFd>> locks;
  for (const Case& c : cases) {
    const std::string path = dir_.Write(c.name, "left\n");
    ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    if (!c.others) {
      ASSERT_TRUE(GiveToNotRootUser(path));
    }
    if (c.locked) {
      locks.push_back(std::make_unique<file_io::UniqueFd>(open(path.c_str(), O_RDONLY | O_CLOEXEC)));
      ASSERT_EQ(flock(locks.back()->get(), LOCK_EX | LOCK_NB), 0) << c.name;
    }
  }
  fs::create_directory(dir_.Path(tmp + d + "-4"));
  fs::create_symlink("quadrivo.ini", dir_.Path(tmp + d + "-5"));
  ASSERT_EQ(mkfifo(dir_.Path(tmp + d + "-6").c_str(), 0666), 0);

  const ChildResult r = WriteAsNotRoot(dir_.Path("quadrivo.ini"), "new\n");
  if (r.skipped) GTEST_SKIP() << r.failure;
  ASSERT_EQ(r.failure, "");
  EXPECT_EQ(r.value, "");
  EXPECT_EQ(dir_.Read("quadrivo.ini"), "new\n");
  for (const Case& c : cases) {
    EXPECT_EQ(fs::exists(dir_.Path(c.name)), c.kept) << c.name;
  }
  EXPECT_TRUE(fs::is_directory(dir_.Path(tmp + d + "-4")));
  EXPECT_TRUE(fs::is_symlink(dir_.Path(tmp + d + "-5")));
  EXPECT_TRUE(fs::is_fifo(dir_.Path(tmp + d + "-6")));
}

}  // namespace
}  // namespace platform
