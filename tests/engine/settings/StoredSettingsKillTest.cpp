// A process killed at any moment keeps every frame it finished, and never a part of a frame.
#include "engine/core/Log.h"
#include "engine/settings/StoredSettings.h"
#include "tests/engine/settings/SettingsKillFrame.h"
#include "tests/engine/settings/SettingsTestDir.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <sstream>
#include <string>
#include <thread>

namespace {

using Engine::LogCapture;
using Engine::StoredSettings;

struct ChildRun {
  int firstReported = 0;  // 0 when the child reported no frame
  int lastReported = 0;
};

// Starts the helper on `dir`, kills it with SIGKILL after `delay`, and returns the frames it reported.
ChildRun RunAndKill(const std::string& dir, std::chrono::microseconds delay) {
  int fds[2];
  EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);  // dup2 clears close-on-exec on the copy
    execl(SETTINGS_KILL_CHILD, SETTINGS_KILL_CHILD, dir.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::this_thread::sleep_for(delay);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the child ended by itself with status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

  std::string out;
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);

  ChildRun run;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (lines.eof()) break;  // a line without its newline was not reported
    const int frame = std::stoi(line);
    if (run.firstReported == 0) run.firstReported = frame;
    EXPECT_EQ(frame, run.lastReported == 0 ? run.firstReported : run.lastReported + 1);
    run.lastReported = frame;
  }
  return run;
}

// Every key of the stored frame agrees on the frame number.
void ExpectWholeFrame(int frame) {
  using namespace SettingsTest;
  if (frame == 0) {
    EXPECT_FALSE(StoredSettings::HasKey("s"));
    EXPECT_FALSE(StoredSettings::HasKey("k0"));
    return;
  }
  for (int i = 0; i < kFrameInts; ++i) EXPECT_EQ(StoredSettings::GetInt("k" + std::to_string(i), -1), frame) << i;
  EXPECT_EQ(StoredSettings::GetString("s"), FrameText(frame));
  EXPECT_EQ(StoredSettings::GetString("blob"), FrameBlob(frame));
  EXPECT_EQ(StoredSettings::HasKey("odd"), frame % 2 == 1);
  if (frame % 2 == 1) {
    EXPECT_EQ(StoredSettings::GetInt("odd"), frame);
  }
}

TEST(StoredSettingsKill, AKilledProcessKeepsEveryFinishedFrameWhole) {
  SettingsTest::TempDir dir;
  StoredSettings::Close();
  std::mt19937 rng(20261222);
  std::uniform_int_distribution<int> delayUs(0, 30000);
  constexpr int kRounds = 40;

  int stored = 0;  // the frame stored after the previous round
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const ChildRun run = RunAndKill(dir.Path().string(), std::chrono::microseconds(delayUs(rng)));
    if (run.firstReported != 0) {
      EXPECT_EQ(run.firstReported, stored + 1) << "the child goes on from the stored frame";
    }
    const int finished = run.lastReported != 0 ? run.lastReported : stored;

    LogCapture log;
    ASSERT_TRUE(StoredSettings::Open(dir.Path()));
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().message;
    const int frame = StoredSettings::GetInt(SettingsTest::kFrameKey, 0);
    // The last reported frame, or the one after it when the kill came between its commit and report.
    EXPECT_TRUE(frame == finished || frame == finished + 1) << frame << " stored, " << finished << " finished";
    ExpectWholeFrame(frame);
    StoredSettings::Close();
    if (::testing::Test::HasFailure()) return;
    stored = frame;
  }
  EXPECT_GT(stored, 0) << "no child ever finished a frame";
  std::cout << "[          ] " << stored << " frames stored over " << kRounds << " kills\n";
}

TEST(StoredSettingsKill, AProcessThatExitsWithoutClosingStillKeepsItsWrites) {
  SettingsTest::TempDir dir;
  StoredSettings::Close();
  for (int expected = 1; expected <= 2; ++expected) {
    const pid_t pid = fork();
    if (pid == 0) {
      execl(SETTINGS_KILL_CHILD, SETTINGS_KILL_CHILD, dir.Path().c_str(), "--write-and-exit",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(StoredSettings::Open(dir.Path()));
    EXPECT_EQ(StoredSettings::GetInt(SettingsTest::kFrameKey), expected);
    ExpectWholeFrame(expected);
    StoredSettings::Close();
  }
}

}  // namespace
