/*
 * Tests the file layer. TextReader and MemoryLines are LineSources that split at LF, CR LF and
 * lone CR, ReadWholeFile returns the exact bytes, and FileExists accepts only what TextReader
 * would read. Failures raise short messages, which InOutMessage captures: "File not found", "Path
 * not found", "Access denied" and "Disk read error". Cases that could hang, grow without bound,
 * inject faults or need another user run in a child process through InChild or RunFileLayer, and
 * report back a value and a failure text.
 */
#include "platform/core/textfile.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "tests/unit/fault_injection.h"
#include "tests/unit/in_child.h"
#include "tests/unit/in_out_message.h"
#include "tests/support/scoped_temp_dir.h"

namespace platform {
namespace {

using namespace std::literals;
using quadrivo_test::ChildResult;
using quadrivo_test::GiveToNotRootUser;
using quadrivo_test::InChild;
using quadrivo_test::InOutMessage;
using quadrivo_test::RunAs;
using quadrivo_test::ScopedTempDir;

// Reads the source to its end, checking Eof before and after each line.
std::vector<std::string> ReadAllLines(LineSource& source) {
  // Checking Eof before each read means a final line end adds no empty line.
  std::vector<std::string> lines;
  while (!source.Eof()) lines.emplace_back(source.ReadLine());
  // Reading at the end gives empty lines and leaves Eof true.
  EXPECT_EQ(source.ReadLine(), "");
  EXPECT_TRUE(source.Eof());
  return lines;
}

// Reads the whole file through a TextReader, then closes it explicitly.
std::vector<std::string> ReadAllLines(const std::string& path) {
  TextReader reader(path);
  std::vector<std::string> lines = ReadAllLines(static_cast<LineSource&>(reader));
  reader.Close();
  return lines;
}

TEST(TextReaderTest, SplitsAtLfCrLfAndLoneCr) {
  struct Case {
    std::string_view name, content;
    std::vector<std::string> lines;
  };
  // CR CR and LF CR each count as two ends, so each yields an empty line between them. NUL, tab
  // and trailing blanks stay in the line. The same table is also run against MemoryLines so both
  // sources agree.
  const std::vector<Case> kCases = {
      {.name = "empty file", .content = "", .lines = {}},
      {.name = "one line", .content = "a\n", .lines = {"a"}},
      {.name = "no final line end", .content = "a", .lines = {"a"}},
      {.name = "empty last line", .content = "a\n\n", .lines = {"a", ""}},
      {.name = "crlf", .content = "a\r\nb\r\n", .lines = {"a", "b"}},
      {.name = "lone cr", .content = "a\rb\r", .lines = {"a", "b"}},
      {.name = "cr cr", .content = "a\r\rb", .lines = {"a", "", "b"}},
      {.name = "lf cr is two ends", .content = "a\n\rb", .lines = {"a", "", "b"}},
      {.name = "empty lines", .content = "\r\n\n\r", .lines = {"", "", ""}},
      {.name = "bytes kept", .content = "Ἐν ἀρχῇ\0\t \r\n"sv, .lines = {"Ἐν ἀρχῇ\0\t "s}},
  };
  ScopedTempDir dir;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadAllLines(dir.Write("f.txt", c.content)), c.lines);
    MemoryLines memory(c.content);
    EXPECT_EQ(ReadAllLines(memory), c.lines) << "from memory";
  }
}

// Eof turns true as soon as the last byte has been consumed, even when the last line read was
// empty; an empty file is at Eof before any read.
TEST(TextReaderTest, EofIsTrueOnceNoByteRemains) {
  ScopedTempDir dir;
  TextReader reader(dir.Write("f.txt", "a\n\n"));
  EXPECT_FALSE(reader.Eof());
  EXPECT_EQ(reader.ReadLine(), "a");
  EXPECT_FALSE(reader.Eof());
  EXPECT_EQ(reader.ReadLine(), "");
  EXPECT_TRUE(reader.Eof());

  TextReader empty(dir.Write("empty.txt", ""));
  EXPECT_TRUE(empty.Eof());
  EXPECT_EQ(empty.ReadLine(), "");
  EXPECT_TRUE(empty.Eof());
}

TEST(TextReaderTest, LineEndsAcrossBufferBoundaries) {
  constexpr std::size_t kBuf = kTextReaderBufferBytes;
  struct Case {
    std::string name, content;
    std::vector<std::string> lines;
  };
  // x is one byte short of a buffer, so a CR after it is the buffer's last byte. The reader must
  // then look into the next buffer to tell CR LF from a lone CR, and z spans three buffers.
  const std::string x(kBuf - 1, 'x');
  const std::string z(2 * kBuf + 7, 'z');
  const std::vector<Case> kCases = {
      {"crlf split", x + "\r\nb\n", {x, "b"}},
      {"crlf after boundary", x + "y\r\nb", {x + "y", "b"}},
      {"crlf before boundary", x.substr(1) + "\r\nb", {x.substr(1), "b"}},
      {"lone cr at boundary", x + "\rb", {x, "b"}},
      {"cr cr at boundary", x + "\r\rb", {x, "", "b"}},
      {"cr last byte of file", x + "\r", {x}},
      {"line over three buffers", z + "\nend", {z, "end"}},
  };
  ScopedTempDir dir;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadAllLines(dir.Write("big.txt", c.content)), c.lines);
  }
}

TEST(TextReaderTest, OpenReadsNothingAndReadErrorsRaise) {
  // Reading /proc/self/mem at offset 0 fails with EIO, though it opens.
  if (access("/proc/self/mem", R_OK) != 0) GTEST_SKIP() << "no /proc/self/mem";
  // Opening succeeds and reads nothing; the error surfaces only at the first ReadLine.
  TextReader reader("/proc/self/mem");
  EXPECT_EQ(InOutMessage([&] { reader.ReadLine(); }), "Disk read error");
  EXPECT_EQ(InOutMessage([] { ReadWholeFile("/proc/self/mem"); }), "Disk read error");
}

// An open file that cannot be looked at is a failed read, not a missing file.
TEST(TextReaderTest, AFailedLookAtTheOpenFileIsAReadError) {
  ScopedTempDir dir;
  const std::string path = dir.Write("f.txt", "a\n");
  quadrivo_test::Faults faults;
  // Makes fstat on this path fail with EIO, after the open has succeeded.
  faults.rules = "fstat@1:EIO:" + path;
  for (const std::string verb : {"read", "lines"}) {
    SCOPED_TRACE(verb);
    // Runs each reader on the path in a child under the fault rule; "read" and "lines" pick the
    // reader.
    const ChildResult r = quadrivo_test::RunFileLayer({verb, path}, faults);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(r.value, "Disk read error");
  }
}

TEST(TextReaderTest, OpenFailuresRaiseShortMessages) {
  ScopedTempDir dir;
  dir.Write("plain.txt", "a\n");
  std::filesystem::create_directory(dir.Path("sub"));
  struct Case {
    std::string path, message;
  };
  // A missing file, a missing directory, a directory and an empty path all give "File not found";
  // only a path that goes through a regular file gives "Path not found".
  const std::vector<Case> kCases = {
      {"", "File not found"},
      {dir.Path("missing.txt"), "File not found"},
      {dir.Path("missing/x.txt"), "File not found"},
      {dir.Path("sub"), "File not found"},
      {dir.Path("plain.txt/x.txt"), "Path not found"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(InOutMessage([&] { TextReader reader(c.path); }), c.message);
    EXPECT_EQ(InOutMessage([&] { ReadWholeFile(c.path); }), c.message);
  }
}

// Only a regular file is read. A FIFO with no writer would hold the open (and
// the window) for good, and /dev/zero would fill the memory; both readers
// must refuse them at once, as a directory. A child process bounds the wait
// and the memory, so that a reader that does hang or grow fails here.
TEST(TextReaderTest, WhatIsNoRegularFileIsRefusedAtOnce) {
  ScopedTempDir dir;
  ASSERT_EQ(mkfifo(dir.Path("fifo").c_str(), 0600), 0);
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  // The zeroed array, filled with at most size-1 bytes, keeps a terminating NUL.
  sockaddr_un addr{.sun_family = AF_UNIX, .sun_path = {}};
  dir.Path("socket").copy(addr.sun_path, sizeof addr.sun_path - 1);
  ASSERT_EQ(bind(sock, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
  // Through a link, the refusal must depend on the target, not the link itself.
  std::filesystem::create_symlink("/dev/zero", dir.Path("to-zero"));
  const std::vector<std::string> kPaths = {dir.Path("fifo"), dir.Path("socket"), "/dev/zero", dir.Path("to-zero"),
                                           "/dev/null"};
  for (const std::string& path : kPaths) {
    SCOPED_TRACE(path);
    for (const auto& read :
         std::vector<std::function<void()>>{[&] { TextReader(path).ReadLine(); }, [&] { ReadWholeFile(path); }}) {
      // The child bounds the time and memory a hanging or growing read could take.
      const ChildResult r = InChild([&] { return InOutMessage(read); });
      EXPECT_EQ(r.failure, "");
      EXPECT_EQ(r.value, "File not found");
    }
  }
  close(sock);
}

TEST(TextReaderTest, ALinkToAFileReadsTheFile) {
  ScopedTempDir dir;
  dir.Write("plain.txt", "a\r\nb\n");
  // The relative link resolves against its own directory, and the chain adds a second hop.
  std::filesystem::create_symlink("plain.txt", dir.Path("relative"));
  std::filesystem::create_symlink(dir.Path("relative"), dir.Path("chain"));
  for (const std::string& path : {dir.Path("relative"), dir.Path("chain")}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(ReadAllLines(path), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ReadWholeFile(path), "a\r\nb\n");
  }
}

TEST(TextReaderTest, UnreadableFileIsAccessDenied) {
  ScopedTempDir dir;
  const std::string path = dir.Write("secret.txt", "a\n");
  // With mode 0, a non-root user cannot open the file; root would bypass the bits, hence the child
  // run as another user, which is skipped when unavailable.
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  ASSERT_TRUE(GiveToNotRootUser(dir.path()) && GiveToNotRootUser(path));
  const ChildResult r = InChild(
      [&] { return InOutMessage([&] { TextReader reader(path); }) + "|" + InOutMessage([&] { ReadWholeFile(path); }); },
      RunAs::kNotRoot, dir.path());
  if (r.skipped) GTEST_SKIP() << r.failure;
  ASSERT_EQ(r.failure, "");
  EXPECT_EQ(r.value, "Access denied|Access denied");
}

TEST(ReadWholeFileTest, ReturnsEveryByte) {
  ScopedTempDir dir;
  std::string big;
  // Enough lines to pass three reader buffers.
  for (int i = 0; big.size() < 3 * kTextReaderBufferBytes; ++i) {
    big += "line " + std::to_string(i) + "\r\n";
  }
  // ReadWholeFile neither splits nor sanitizes: NUL, CR LF and a 0xFF byte come back as they are.
  for (const std::string& content : {""s, "a\0\r\n\xFF"s, big}) {
    SCOPED_TRACE(content.size());
    EXPECT_EQ(ReadWholeFile(dir.Write("f.bin", content)), content);
  }
}

// What the activation takes for a settings file: only what TextReader would
// read. Anything else is passed over as no file at all.
TEST(FileExistsTest, TrueForAnExistingRegularFile) {
  ScopedTempDir dir;
  const std::string file = dir.Write("f.txt", "");
  std::filesystem::create_directory(dir.Path("sub"));
  std::filesystem::create_symlink(file, dir.Path("to-file"));
  std::filesystem::create_symlink(dir.Path("sub"), dir.Path("to-dir"));
  std::filesystem::create_symlink(dir.Path("nothing"), dir.Path("dangling"));
  std::filesystem::create_symlink("/dev/zero", dir.Path("to-zero"));
  ASSERT_EQ(mkfifo(dir.Path("fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink(dir.Path("fifo"), dir.Path("to-fifo"));
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un addr{.sun_family = AF_UNIX, .sun_path = {}};
  dir.Path("socket").copy(addr.sun_path, sizeof addr.sun_path - 1);
  ASSERT_EQ(bind(sock, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
  struct Case {
    std::string path;
    bool want;
  };
  // Links are followed and judged by their target. Only a regular file, or a link to one, gives
  // true; directories, FIFOs, sockets, devices, dangling links and the empty path give false.
  const std::vector<Case> kCases = {
      {file, true},
      {dir.Path("to-file"), true},
      {dir.Path("sub"), false},
      {dir.Path("to-dir"), false},
      {dir.Path("fifo"), false},
      {dir.Path("to-fifo"), false},
      {dir.Path("socket"), false},
      {"/dev/null", false},
      {dir.Path("to-zero"), false},
      {dir.Path("dangling"), false},
      {dir.Path("nothing"), false},
      {"", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FileExists(c.path), c.want);
  }
  close(sock);
}

}  // namespace
}  // namespace platform
