// The settings write when a system call fails, or a file is swapped between two
// calls: the write runs in a program of its own with the fault shim preloaded,
// as a user who is not root (nobody, when root runs the tests).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/unit/fault_injection.h"
#include "tests/unit/in_child.h"
#include "tests/support/scoped_temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using quadrivo_test::ChildResult;
using quadrivo_test::Faults;
using quadrivo_test::GiveToNotRootUser;
using quadrivo_test::RunAs;
using quadrivo_test::RunFileLayer;
using quadrivo_test::ScopedTempDir;

// Two records of the settings file's shape, of different lengths.
std::string Record(const std::string& dir) {
  return "200\n200\n1158\n599\nNoto Sans Light\n12\nMat\n" + dir + "/40_matthieu_neg.txt\n" + dir +
         "/40_matthew.txt\n" + dir + "/61-Mt.txt\n" + dir + "/61-Mt-APP.txt\n" + dir +
         "/61-Mt-morphgnt.txt\n0\n0\n0\n0\n";
}
const std::string kShort = Record("m");
const std::string kLong = Record(std::string(300, 'd'));

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// Everything under `dir` gets the owner that RunAs::kNotRoot runs as.
void GiveAllToNotRoot(const ScopedTempDir& dir) {
  ASSERT_TRUE(GiveToNotRootUser(dir.path()));
  for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
    ASSERT_TRUE(GiveToNotRootUser(entry.path().string())) << entry.path();
  }
}

// One line for each name under `dir`: its kind, mode, links and what it holds
// ("old" or "new" for the two texts), so that a comparison shows any change
// to a file, a mode or a link, and any file left behind.
std::string Snapshot(const ScopedTempDir& dir, const std::string& old_text, const std::string& new_text) {
  std::vector<std::string> lines;
  for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
    const std::string path = entry.path().string();
    struct stat st {};
    lstat(path.c_str(), &st);
    std::ostringstream line;
    line << entry.path().lexically_relative(dir.path()).string() << " " << std::oct << (st.st_mode & 07777) << std::dec
         << " links " << st.st_nlink << " ";
    if (S_ISLNK(st.st_mode)) {
      line << "-> " << fs::read_symlink(entry.path()).string();
    } else if (S_ISDIR(st.st_mode)) {
      line << "dir";
    } else {
      std::ifstream in(path, std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)), {});
      line << (text == old_text ? "old" : text == new_text ? "new" : std::to_string(text.size()) + " other bytes");
    }
    lines.push_back(line.str());
  }
  std::sort(lines.begin(), lines.end());
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size())
    s.replace(at, from.size(), to);
  return s;
}

struct LoggedCall {
  std::string call, mode, path;
};

std::vector<LoggedCall> ReadLog(const std::string& file) {
  std::vector<LoggedCall> calls;
  std::ifstream in(file);
  for (LoggedCall c; in >> c.call >> c.mode && std::getline(in >> std::ws, c.path);) calls.push_back(c);
  return calls;
}

// A settings file as users keep it.
struct Kind {
  std::string name;
  std::string work;  // the reader's working directory, under the scratch one
  std::function<void(const ScopedTempDir&, const std::string& text)> make;
  std::function<void(const ScopedTempDir&)> after_giving = [](const ScopedTempDir&) {};
};

const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = {
      {.name = "plain",
       .work = "",
       .make = [](const ScopedTempDir& d, const std::string& t) { d.Write("quadrivo.ini", t); }},
      {.name = "hard_linked",
       .work = "",
       .make =
           [](const ScopedTempDir& d, const std::string& t) {
             d.Write("quadrivo.ini", t);
             fs::create_directory(d.Path("keep"));
             fs::create_hard_link(d.Path("quadrivo.ini"), d.Path("keep/other.ini"));
           }},
      {.name = "mode_600",
       .work = "",
       .make =
           [](const ScopedTempDir& d, const std::string& t) {
             d.Write("quadrivo.ini", t);
             fs::permissions(d.Path("quadrivo.ini"), fs::perms::owner_read | fs::perms::owner_write);
           }},
      {.name = "link_elsewhere",
       .work = "",
       .make =
           [](const ScopedTempDir& d, const std::string& t) {
             fs::create_directory(d.Path("keep"));
             d.Write("keep/settings.ini", t);
             fs::create_symlink("keep/settings.ini", d.Path("quadrivo.ini"));
           }},
      {.name = "folder_refuses_new_files",
       .work = "ro",
       .make =
           [](const ScopedTempDir& d, const std::string& t) {
             fs::create_directory(d.Path("ro"));
             d.Write("ro/quadrivo.ini", t);
           },
       .after_giving = [](const ScopedTempDir& d) { ASSERT_EQ(chmod(d.Path("ro").c_str(), 0555), 0); }},
  };
  return kinds;
}

void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }

class EveryFailedCall : public testing::TestWithParam<Kind> {};

// Each call that the write makes fails once in its turn, with ENOSPC, with
// EIO, and (for a write) after writing half its bytes. Afterwards the file
// holds its old text and the error is reported, or it holds the whole new
// text and no error is; it keeps its mode and links, nothing is left beside
// it, and the new copy is never more open than the old file was.
TEST_P(EveryFailedCall, LeavesTheOldTextOrTheWholeNewOne) {
  const Kind& kind = GetParam();
  ScopedTempDir logs;
  ASSERT_TRUE(GiveToNotRootUser(logs.path()));
  for (const auto& [old_text, new_text] : {std::pair{kLong, kShort}, std::pair{kShort, kLong}}) {
    SCOPED_TRACE(old_text.size() > new_text.size() ? "new text shorter" : "new text longer");
    // Runs one write under `rules`, where "{dir}" stands for the scratch
    // directory; returns its log.
    const auto run = [&](const std::string& rules) {
      SCOPED_TRACE(rules);
      ScopedTempDir dir;
      kind.make(dir, old_text);
      GiveAllToNotRoot(dir);
      kind.after_giving(dir);
      const std::string before = Snapshot(dir, old_text, new_text);
      const std::string settings = dir.Path(kind.work.empty() ? "quadrivo.ini" : kind.work + "/quadrivo.ini");
      const mode_t old_mode = ModeOf(fs::canonical(settings));
      const std::string log = logs.Path("calls");
      fs::remove(log);
      const ChildResult r = RunFileLayer(
          {"write", "quadrivo.ini", new_text},
          {.rules = ReplaceAll(rules, "{dir}", dir.path()), .run = "", .log = log, .watch = dir.path() + "*"},
          RunAs::kNotRoot, kind.work.empty() ? dir.path() : dir.Path(kind.work));
      if (r.skipped) {
        ADD_FAILURE() << r.failure;
        return std::vector<LoggedCall>{};
      }
      EXPECT_EQ(r.failure, "");
      const std::string after = Snapshot(dir, old_text, new_text);
      if (r.value.empty()) {
        EXPECT_EQ(after, ReplaceAll(before, " old\n", " new\n")) << "no error reported";
      } else {
        EXPECT_EQ(after, before) << "reported: " << r.value;
      }
      const std::vector<LoggedCall> calls = ReadLog(log);
      for (const LoggedCall& c : calls) {
        if (c.path.find(".tmp-") == std::string::npos || c.mode == "-") continue;
        EXPECT_EQ(std::stoul(c.mode, nullptr, 8) & ~old_mode, 0u) << c.call << " " << c.mode << " " << c.path;
      }
      return calls;
    };

    const std::vector<LoggedCall> calls = run("");
    ASSERT_FALSE(calls.empty());
    std::map<std::string, int> seen;
    for (const LoggedCall& c : calls) {
      const std::string n = std::to_string(++seen[c.call]);
      const std::string at = c.call + "@" + n + ":";
      const std::string pattern = ":{dir}*";
      run(at + "ENOSPC" + pattern);
      run(at + "EIO" + pattern);
      if (c.call == "write" || c.call == "pwrite")
        run(at + "half" + pattern + ";" + c.call + "@" + std::to_string(seen[c.call] + 1) + ":ENOSPC" + pattern);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(SettingsFile, EveryFailedCall, testing::ValuesIn(Kinds()),
                         [](const testing::TestParamInfo<Kind>& info) { return info.param.name; });

Faults Under(const std::string& rules) {
  Faults f;
  f.rules = rules;
  return f;
}

ino_t InodeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st.st_ino;
}

// Only a directory that refuses a new file sends the write in place; a full or
// failing disk fails it, and the file keeps its old text.
TEST(AtomicWriteFaults, WritesInPlaceOnlyWhereTheDirectoryRefusesANewFile) {
  struct Case {
    std::string name, rules, message;
    bool in_place;
  };
  const std::string tmp = ":{dir}/quadrivo.ini.tmp-*";
  const std::vector<Case> kCases = {
      {"EACCES", "open@1:EACCES" + tmp, "", true},
      {"EPERM", "open@1:EPERM" + tmp, "", true},
      {"EROFS", "open@1:EROFS" + tmp, "", true},
      {"ENOSPC", "open@1:ENOSPC" + tmp, "Disk write error", false},
      {"EDQUOT", "open@1:EDQUOT" + tmp, "Disk write error", false},
      {"EIO", "open@1:EIO" + tmp, "Disk write error", false},
      {"the mode cannot be set", "fchmod@1:EPERM" + tmp, "", true},
      {"the mode says yes but is not set", "fchmod@1:skip" + tmp, "", true},
      {"the disk fails as the mode is set", "fchmod@1:EIO" + tmp, "Disk write error", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ScopedTempDir dir;
    const std::string path = dir.Write("quadrivo.ini", kLong);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    const ino_t inode = InodeOf(path);
    const ChildResult r = RunFileLayer({"write", "quadrivo.ini", kShort},
                                       Under(ReplaceAll(c.rules, "{dir}", dir.path())), RunAs::kSelf, dir.path());
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(r.value, c.message);
    EXPECT_EQ(dir.Read("quadrivo.ini"), c.message.empty() ? kShort : kLong);
    if (c.message.empty()) {
      EXPECT_EQ(InodeOf(path) == inode, c.in_place);
    }
    EXPECT_EQ(ModeOf(path), 0640u);
    EXPECT_EQ(Snapshot(dir, kLong, kShort),
              "quadrivo.ini 640 links 1 " + std::string(c.message.empty() ? "new" : "old") + "\n");
  }
}

// A name too long for the temporary file beside it is a refusal too: the file
// that a link of that name leads to is written in place.
TEST(AtomicWriteFaults, ANameTooLongForATemporaryFileIsWrittenInPlace) {
  ScopedTempDir dir;
  const std::string long_name(250, 'x');
  const std::string path = dir.Write(long_name, kLong);
  std::filesystem::create_symlink(long_name, dir.Path("quadrivo.ini"));
  const ino_t inode = InodeOf(path);
  const ChildResult r = RunFileLayer({"write", "quadrivo.ini", kShort}, {}, RunAs::kSelf, dir.path());
  ASSERT_EQ(r.failure, "");
  EXPECT_EQ(r.value, "");
  EXPECT_EQ(dir.Read(long_name), kShort);
  EXPECT_EQ(InodeOf(path), inode);
}

// Whoever may write the directory of the file at the end of a link may swap
// that file between the look at it and the open. A write in place opens only
// what it looked at: a link or another file put there is refused, and nothing
// is written anywhere. A write that replaces the file refuses a link there
// too; another file there it replaces, as it would have replaced the first.
TEST(AtomicWriteFaults, AFileSwappedUnderTheWriteIsRefused) {
  struct Case {
    std::string name;
    bool hard_linked;  // written in place, else replaced
    std::string swap;  // run with the settings file's path as $1
    std::string message;
  };
  const std::string move = "d=$(dirname \"$1\") && mv \"$1\" \"$d/moved.ini\" && ";
  const std::string link = move + "ln -s ../victim.txt \"$1\"";
  const std::string copy = move + "cp \"$d/../victim.txt\" \"$1\"";
  const std::vector<Case> kCases = {
      {"a link, in place", true, link, "Access denied"},
      {"another file, in place", true, copy, "Access denied"},
      {"a link, replaced", false, link, "Access denied"},
      {"another file, replaced", false, copy, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ScopedTempDir dir;
    fs::create_directory(dir.Path("keep"));
    dir.Write("keep/settings.ini", kLong);
    if (c.hard_linked) fs::create_hard_link(dir.Path("keep/settings.ini"), dir.Path("keep/also.ini"));
    fs::create_symlink("keep/settings.ini", dir.Path("quadrivo.ini"));
    dir.Write("victim.txt", "victim\n");
    ASSERT_EQ(chmod(dir.Path("victim.txt").c_str(), 0666), 0);
    GiveAllToNotRoot(dir);

    const ChildResult r = RunFileLayer(
        {"write", "quadrivo.ini", kShort},
        {.rules = "open@1:run:" + dir.path() + "*/keep/settings.ini", .run = c.swap, .log = "", .watch = ""},
        RunAs::kNotRoot, dir.path());
    if (r.skipped) GTEST_SKIP() << r.failure;
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(r.value, c.message);
    EXPECT_EQ(dir.Read("victim.txt"), "victim\n");
    EXPECT_EQ(dir.Read("keep/moved.ini"), kLong);
    if (c.message.empty()) {
      EXPECT_EQ(dir.Read("keep/settings.ini"), kShort);
    } else {
      EXPECT_EQ(fs::is_symlink(dir.Path("keep/settings.ini")), c.swap == link);
    }
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.Path("keep"))) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    const std::vector<std::string> want = c.hard_linked
                                              ? std::vector<std::string>{"also.ini", "moved.ini", "settings.ini"}
                                              : std::vector<std::string>{"moved.ini", "settings.ini"};
    EXPECT_EQ(names, want);
  }
}

// A file that the new one cannot be given the owner and group of keeps them:
// it is written in place, as a file whose mode cannot be set is.
TEST(AtomicWriteFaults, TheOwnerAndGroupStayOrTheFileIsWrittenInPlace) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make files of other users";
  constexpr uid_t kNobody = quadrivo_test::kNobody;
  struct Case {
    std::string name;
    uid_t uid;
    gid_t gid;
    mode_t mode;
    RunAs who;
    std::string rules;
  };
  const std::vector<Case> kCases = {
      {"root's file that anyone may write", 0, 0, 0666, RunAs::kNotRoot, ""},
      {"the user's file in a group not theirs", kNobody, 5678, 0664, RunAs::kNotRoot, ""},
      {"an owner that is said to be set but is not", 1234, 5678, 0644, RunAs::kSelf,
       "fchown@1:skip:{dir}/quadrivo.ini.tmp-*"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ScopedTempDir dir;
    const std::string path = dir.Write("quadrivo.ini", kLong);
    ASSERT_TRUE(GiveToNotRootUser(dir.path()));
    ASSERT_EQ(chown(path.c_str(), c.uid, c.gid), 0);
    ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    const ino_t inode = InodeOf(path);
    const ChildResult r = RunFileLayer({"write", "quadrivo.ini", kShort},
                                       Under(ReplaceAll(c.rules, "{dir}", dir.path())), c.who, dir.path());
    if (r.skipped) GTEST_SKIP() << r.failure;
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(r.value, "");
    EXPECT_EQ(dir.Read("quadrivo.ini"), kShort);
    struct stat st {};
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, c.uid);
    EXPECT_EQ(st.st_gid, c.gid);
    EXPECT_EQ(st.st_mode & 07777, c.mode);
    EXPECT_EQ(st.st_ino, inode);
    EXPECT_EQ(Snapshot(dir, kLong, kShort),
              "quadrivo.ini " + (std::ostringstream() << std::oct << c.mode).str() + " links 1 new\n");
  }
}

// A second reader's Quit at the worst moments of the first one's: just after
// the first made its new file, before it held its lock, and just before its
// rename. The second one's clean-up must leave the first one's file alone
// once it is held, and the first must see when it was taken before. Both
// Quits succeed; the first one's text is the last written.
TEST(AtomicWriteFaults, ASecondWriterNeverTakesTheFileOfALiveOne) {
  ScopedTempDir out;
  for (const std::string call : {"flock", "rename"}) {
    SCOPED_TRACE(call);
    ScopedTempDir dir;
    dir.Write("quadrivo.ini", kLong);
    Faults faults = Under(call + "@1:run:" + dir.path() + "/quadrivo.ini.tmp-*");
    // What the second one reports goes to a file outside the directory.
    faults.run = quadrivo_test::fault_detail::ReachableCopies() + "/file_layer_tool write quadrivo.ini second >" +
                 out.Path("second");
    const ChildResult r = RunFileLayer({"write", "quadrivo.ini", kShort}, faults, RunAs::kSelf, dir.path());
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(out.Read("second"), "") << "the second Quit";
    EXPECT_EQ(r.value, "") << "the first Quit";
    EXPECT_EQ(Snapshot(dir, kLong, kShort), "quadrivo.ini 644 links 1 new\n");
  }
}

}  // namespace
}  // namespace platform
