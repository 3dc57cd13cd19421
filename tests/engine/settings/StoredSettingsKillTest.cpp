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
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <thread>

namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Engine::StoredSettings;
namespace fs = std::filesystem;

// The child's log (a recovery it makes, say) is not the test's output.
void QuietStderr() {
  const int null = open("/dev/null", O_WRONLY);
  if (null >= 0) dup2(null, STDERR_FILENO);
}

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
    QuietStderr();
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
    // A kill in the first moments of the very first start can leave the file SQLite had just made,
    // still empty: with nothing ever stored, the next start reports it (as any empty store) and
    // starts afresh. Any other message means a kill damaged the store.
    for (const auto& entry : log.Entries()) {
      const bool neverWritten = stored == 0 && finished == 0 && entry.message.find("the file is empty") != std::string::npos;
      EXPECT_TRUE(neverWritten) << entry.message;
    }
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

// A store whose last page is junk: "Coins" and "SavedFloor" sort first and sit on readable pages,
// so a recovery carries them into the fresh store.
std::string DamagedStoreBytes(const fs::path& dir) {
  StoredSettings::Close();
  EXPECT_TRUE(StoredSettings::Open(dir));
  StoredSettings::SetInt("Coins", 12345);
  StoredSettings::SetInt("SavedFloor", 9);
  for (int i = 0; i < 3000; ++i) StoredSettings::SetString("key" + std::to_string(i), "filler " + std::to_string(i));
  StoredSettings::Close();
  std::ifstream in(dir / "settings.db", std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  constexpr std::size_t kPage = 4096;
  EXPECT_GT(bytes.size(), 8 * kPage);
  for (std::size_t i = bytes.size() - kPage; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131u);
  return bytes;
}

void ResetDataDir(const fs::path& dir, const std::string& settingsBytes) {
  for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
  std::ofstream(dir / "settings.db", std::ios::binary)
      .write(settingsBytes.data(), static_cast<std::streamsize>(settingsBytes.size()));
}

// Starts the helper on `dir` and waits for its first reported frame; returns the child's pid and the
// read end of its output.
std::pair<pid_t, int> StartChildAndWaitForAFrame(const std::string& dir) {
  int fds[2];
  EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    QuietStderr();
    execl(SETTINGS_KILL_CHILD, SETTINGS_KILL_CHILD, dir.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  char first = 0;
  EXPECT_EQ(read(fds[0], &first, 1), 1) << "the child never wrote a frame";
  return {pid, fds[0]};
}

void KillChild(std::pair<pid_t, int> child) {
  kill(child.first, SIGKILL);
  waitpid(child.first, nullptr, 0);
  close(child.second);
}

TEST(StoredSettingsKill, AProcessKilledWhileItRecoversADamagedStoreLosesNoReadableValue) {
  // In memory where the system has it: the recovery syncs its files, and what a kill may break
  // depends on the order of the steps, not on whether the disk holds them yet.
  const fs::path shm = "/dev/shm";
  SettingsTest::TempDir dir(fs::is_directory(shm) && access(shm.c_str(), W_OK) == 0 ? shm : fs::path());
  const std::string damaged = DamagedStoreBytes(dir.Path());
  {
    ResetDataDir(dir.Path(), damaged);
    LogCapture log;
    ASSERT_TRUE(StoredSettings::Open(dir.Path()));
    ASSERT_TRUE(log.Contains(LogLevel::Error, "settings.db.corrupt-1")) << "the fixture is not a damaged store";
    ASSERT_EQ(StoredSettings::GetInt("Coins"), 12345) << "the fixture's values are not readable";
    ASSERT_EQ(StoredSettings::GetInt("SavedFloor"), 9);
    StoredSettings::Close();
  }

  // Kills spread over the child's start, its recovery and its first frames.
  ResetDataDir(dir.Path(), damaged);
  const auto start = std::chrono::steady_clock::now();
  KillChild(StartChildAndWaitForAFrame(dir.Path().string()));
  const auto recovery = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  std::mt19937 rng(20270102);
  std::uniform_int_distribution<long> delayUs(0, recovery.count() * 5 / 4);
  constexpr int kKills = 300;
  int lost = 0;
  int recoveredByTheNextStart = 0;  // kills that came before the child's recovery was complete
  for (int round = 0; round < kKills; ++round) {
    ResetDataDir(dir.Path(), damaged);
    RunAndKill(dir.Path().string(), std::chrono::microseconds(delayUs(rng)));
    LogCapture log;
    ASSERT_TRUE(StoredSettings::Open(dir.Path())) << "round " << round;
    if (log.Contains(LogLevel::Error, "settings store") || log.Contains(LogLevel::Error, "interrupted")) {
      ++recoveredByTheNextStart;
    }
    if (StoredSettings::GetInt("Coins") != 12345 || StoredSettings::GetInt("SavedFloor", 1) != 9) {
      ++lost;
      ADD_FAILURE() << "round " << round << ": Coins " << StoredSettings::GetInt("Coins") << ", SavedFloor "
                    << StoredSettings::GetInt("SavedFloor", 1);
    }
    StoredSettings::Close();
    EXPECT_FALSE(fs::exists(dir.Path() / "settings.db.recovered"));
    EXPECT_FALSE(fs::exists(dir.Path() / "settings.db.recovering"));
  }
  EXPECT_EQ(lost, 0);
  EXPECT_GT(recoveredByTheNextStart, 0) << "no kill came during a recovery";
  std::cout << "[          ] " << kKills << " kills in the first " << recovery.count() * 5 / 4
            << " us (recovery and first frame take " << recovery.count() << " us): " << recoveredByTheNextStart
            << " before the recovery was complete, " << lost << " lost values\n";
}

TEST(StoredSettingsKill, ASecondProcessOnTheSameDataFolderIsRefused) {
  SettingsTest::TempDir dir;
  StoredSettings::Close();
  const auto child = StartChildAndWaitForAFrame(dir.Path().string());
  {
    LogCapture log;
    EXPECT_FALSE(StoredSettings::Open(dir.Path()));
    EXPECT_TRUE(StoredSettings::InUseElsewhere());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "in use by another instance"));
    EXPECT_FALSE(StoredSettings::HasKey(SettingsTest::kFrameKey)) << "nothing of the other game's store is served";
  }
  KillChild(child);
  EXPECT_TRUE(StoredSettings::Open(dir.Path())) << "a killed game leaves no lock behind";
  EXPECT_FALSE(StoredSettings::InUseElsewhere());
  EXPECT_GT(StoredSettings::GetInt(SettingsTest::kFrameKey), 0);
  StoredSettings::Close();
}

}  // namespace
