// Files > Quit may be cut short at any moment (a kill, a power cut). The
// settings file must then still be one whole file, the previous one or the
// new one, and whatever the cut writer left behind must neither stop the next
// Quit from writing nor stay there after it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "platform/core/textfile.h"
#include "reader/core/settings.h"
#include "tests/support/scoped_temp_dir.h"
#include "tests/support/settings_sample.h"

namespace reader {
namespace {

using namespace std::chrono_literals;

Settings Matthew() { return quadrivo_test::MatthewSettings(); }

// Much longer than Matthew(), so that a torn write shows as a wrong size, and
// long enough that a kill often lands inside the write itself.
Settings LongPaths() {
  const std::string dir(20000, 'd');
  return {.left = -8,
          .top = 31,
          .width = 53,
          .height = 2000,
          .font_name = "DejaVu Serif",
          .font_size = 9,
          .book_abbrev = "Rev",
          .french_path = dir + "/66_apocalypse_neg.txt",
          .english_path = dir + "/66_revelation.txt",
          .greek_path = dir + "/87-Re.txt",
          .apparatus_path = dir + "/87-Re-APP.txt",
          .morph_path = dir + "/87-Re-morphgnt.txt",
          .carets = {1, 22, 333, 4444}};
}

// Files in the directory other than the settings file: what killed writers
// left, only those of `writer` when it is given.
int Leftovers(const std::string& dir, pid_t writer = 0) {
  const std::string own = std::string(kSettingsFileName) + ".tmp-" + std::to_string(writer) + "-";
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    n += name != kSettingsFileName && (writer == 0 || name.starts_with(own));
  }
  return n;
}

TEST(SettingsDurabilityTest, AWriterKilledAtAnyMomentLeavesOneWholeFile) {
  quadrivo_test::ScopedTempDir dir;
  const std::string path = dir.Path(kSettingsFileName);
  const std::array<std::string, 2> contents = {FormatSettings(Matthew()), FormatSettings(LongPaths())};
  platform::WriteFileAtomically(path, contents[0]);

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("random seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delay_us(0, 2000);

  int cut_mid_write = 0;  // rounds whose kill left the writer's temporary file behind
  for (int round = 0; round < 200; ++round) {
    // The delay counts from the writer's first whole Quit: the first one in a
    // fresh fork, under the sanitizers, takes longer than the whole delay.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0) << "fork failed";
    if (child == 0) {
      close(ready[0]);
      // Quits again and again, alternating the two settings, until killed; a
      // second is far longer than any delay below.
      const auto give_up = std::chrono::steady_clock::now() + 1s;
      for (std::size_t i = 1; std::chrono::steady_clock::now() < give_up; ++i) {
        try {
          platform::WriteFileAtomically(path, contents[i % 2]);
        } catch (...) {
          _exit(2);
        }
        if (i == 1 && write(ready[1], "", 1) != 1) _exit(3);
      }
      _exit(0);
    }
    close(ready[1]);
    char started = 0;
    const bool under_way = read(ready[0], &started, 1) == 1;
    close(ready[0]);
    ASSERT_TRUE(under_way) << "round " << round << ": the writer failed its first Quit";
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(rng)));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    const bool gave_up = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    ASSERT_TRUE(killed || gave_up) << "round " << round << ": the writer failed, status " << status;

    ASSERT_TRUE(platform::FileExists(path)) << "round " << round << ": the settings file is gone";
    const std::string now = dir.Read(kSettingsFileName);
    ASSERT_TRUE(now == contents[0] || now == contents[1])
        << "round " << round << ": a file of " << now.size() << " bytes, neither the " << contents[0].size()
        << "-byte nor the " << contents[1].size() << "-byte one";
    cut_mid_write += Leftovers(dir.path(), child) > 0;
  }
  // Without kills inside a write the rounds above would prove nothing.
  EXPECT_GT(cut_mid_write, 0);

  // The next Quit writes through whatever the killed writers left and clears
  // it away, adding nothing of its own.
  for (const std::string& content : contents) {
    platform::WriteFileAtomically(path, content);
    EXPECT_EQ(dir.Read(kSettingsFileName), content);
    EXPECT_EQ(Leftovers(dir.path()), 0);
  }
}

// Two readers sharing a folder that Quit at the same moment: each one's
// clean-up meets the other's temporary file while it is being written, and
// must leave it be. Every Quit succeeds, and the file is one of the two.
TEST(SettingsDurabilityTest, TwoWritersAtOnceNeverTakeEachOthersFile) {
  quadrivo_test::ScopedTempDir dir;
  const std::string path = dir.Path(kSettingsFileName);
  const std::array<std::string, 2> contents = {FormatSettings(Matthew()), FormatSettings(LongPaths())};
  platform::WriteFileAtomically(path, contents[0]);
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  std::array<pid_t, 2> writers{};
  for (std::size_t w = 0; w < writers.size(); ++w) {
    writers[w] = fork();
    ASSERT_GE(writers[w], 0) << "fork failed";
    if (writers[w] == 0) {
      close(go[1]);
      char start;
      if (read(go[0], &start, 1) != 0) _exit(3);  // both begin as the pipe closes
      for (int i = 0; i < 300; ++i) {
        try {
          platform::WriteFileAtomically(path, contents[w]);
        } catch (const std::exception& e) {
          fprintf(stderr, "writer %zu, Quit %d: %s\n", w, i, e.what());
          _exit(2);
        }
      }
      _exit(0);
    }
  }
  close(go[0]);
  close(go[1]);
  for (const pid_t writer : writers) {
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed, status " << status;
  }
  const std::string now = dir.Read(kSettingsFileName);
  EXPECT_TRUE(now == contents[0] || now == contents[1]);
  EXPECT_EQ(Leftovers(dir.path()), 0);
}

}  // namespace
}  // namespace reader
