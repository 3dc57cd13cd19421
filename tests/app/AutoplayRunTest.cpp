// Runs the real game headless with the autopilot and reads its floor report.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/settings/StoredSettings.h"
#include "tests/support/AssetsCopy.h"
#include "tests/support/RunProgram.h"

namespace {
namespace fs = std::filesystem;

struct LiftRun {
  int exitCode = -1;
  nlohmann::json report;
  std::string log;       // what the game wrote to its standard error
  std::string nickname;  // the player's stored nickname ("" when none was stored)
};

// One text value of the game's settings store, read the way the game stores it.
std::string StoredText(const fs::path& dataDir, const char* key) {
  std::string value;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2((dataDir / "settings.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?", -1, &statement, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(statement, 1, key, -1, SQLITE_STATIC);
      if (sqlite3_step(statement) == SQLITE_ROW)
        if (const unsigned char* text = sqlite3_column_text(statement, 0)) value = reinterpret_cast<const char*>(text);
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return value;
}

// Starts lift with its own data folder (a fresh wallet and floor, unless `prepareData` stores
// something in it first) and waits for it.
LiftRun RunLift(const std::string& name, std::vector<std::string> extraArgs,
                const std::function<void(const fs::path& dataDir)>& prepareData = {}) {
  fs::path dir = fs::temp_directory_path() / ("lift-app-test-" + name + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  if (prepareData) prepareData(dir / "data");
  fs::path report = dir / "report.json";
  std::vector<std::string> args = {LIFT_EXECUTABLE, "-batchmode", "-nographics", "--data-dir", (dir / "data").string(),
                                   "--report", report.string()};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  LiftRun run;
  run.exitCode = Lift::Testing::RunProgram(std::move(args), (dir / "log.txt").string());
  std::ifstream in(report);
  if (in) run.report = nlohmann::json::parse(in, nullptr, false);
  std::ifstream log(dir / "log.txt");
  run.log.assign(std::istreambuf_iterator<char>(log), {});
  run.nickname = StoredText(dir / "data", "Nickname");
  fs::remove_all(dir);
  return run;
}

// Every floor pays its outcome's reward (win 200, loss 100) and a win raises the floor number.
TEST(AutoplayRun, ThreeFloorsArePlayedAndEachPaysItsOutcome) {
  LiftRun run = RunLift("floors", {"--autoplay", "--floors", "3", "--seed", "1"});
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_TRUE(run.report.is_object());
  EXPECT_EQ(run.report["seed"], 1);
  const auto& floors = run.report["floors"];
  ASSERT_EQ(floors.size(), 3u);
  int coins = 2500;
  int floor = 1;
  for (const auto& f : floors) {
    for (const char* key : {"floor", "map", "outcome", "cause", "game_seconds", "machines_completed", "machines_total",
                            "coins_before", "coins_after"})
      EXPECT_TRUE(f.contains(key)) << key;
    for (const char* key : {"minigames_won_by_key", "camera_switches", "camera_view"})
      EXPECT_FALSE(f.contains(key)) << key << ": only scripted sessions report it";
    bool win = f["outcome"] == "Win";
    EXPECT_TRUE(win || f["outcome"] == "Lose");
    EXPECT_EQ(f["floor"], floor);
    EXPECT_EQ(f["machines_total"], 3);
    EXPECT_LE(f["machines_completed"].get<int>(), 3);
    if (!win && f["machines_completed"].get<int>() < 3) {
      // Machines left undone: only the countdown (or death) can have ended it, at about 45 s (the mode's).
      EXPECT_TRUE(f["cause"] == "countdown" || f["cause"] == "death") << f["cause"];
      if (f["cause"] == "countdown") {
        EXPECT_NEAR(f["game_seconds"].get<double>(), 45.0, 1.0);
      }
    }
    // When each machine was done: one time per machine, in order, within the floor.
    ASSERT_TRUE(f.contains("machine_times"));
    const auto& times = f["machine_times"];
    ASSERT_EQ(times.size(), f["machines_completed"].get<size_t>());
    for (size_t i = 0; i < times.size(); ++i) {
      EXPECT_GT(times[i].get<double>(), 0.0);
      EXPECT_LE(times[i].get<double>(), f["game_seconds"].get<double>());
      if (i > 0) EXPECT_GE(times[i].get<double>(), times[i - 1].get<double>());
    }
    int reward = win ? 200 : 100;
    EXPECT_EQ(f["coins_before"], coins);
    EXPECT_EQ(f["coins_after"], coins + reward);
    coins += reward;
    if (win) ++floor;
  }
}

TEST(AutoplayRun, SameSeedGivesTheSameReport) {
  LiftRun a = RunLift("seed-a", {"--autoplay", "--floors", "2", "--seed", "7"});
  LiftRun b = RunLift("seed-b", {"--autoplay", "--floors", "2", "--seed", "7"});
  ASSERT_EQ(a.exitCode, 0);
  ASSERT_EQ(b.exitCode, 0);
  EXPECT_EQ(a.report, b.report);
}

// The scripted session headless: the same keys as at the window, the same report for the same seed.
// Played without enemies, as at the window: the session is about keys and the camera, and a knock-down
// by an enemy (which turns the camera to the ragdoll view) depends on the seed.
TEST(AutoplayRun, AScriptedSessionWinsByTheQteKeyAndSwitchesTheCameraOnce) {
  const char* gameAssets = std::getenv("LIFT_ASSETS");
  ASSERT_NE(gameAssets, nullptr);
  const std::filesystem::path copy =
      std::filesystem::temp_directory_path() / ("lift-scripted-assets-" + std::to_string(getpid()));
  ASSERT_TRUE(Lift::Testing::CopyAssetsWith(gameAssets, copy, {.enemyCount = 0}));
  LiftRun a = RunLift("scripted-a", {"--autoplay", "--scripted-session", "--floors", "1", "--seed", "5", "--assets", copy.string()});
  ASSERT_EQ(a.exitCode, 0);
  ASSERT_TRUE(a.report.is_object());
  const auto& f = a.report["floors"][0];
  EXPECT_GE(f["machines_completed"].get<int>(), 1);
  EXPECT_GE(f["minigames_won_by_key"].get<int>(), 1);
  EXPECT_EQ(f["minigames_won_by_key"], f["minigames_won"]);
  EXPECT_EQ(f["camera_switches"], 1);
  EXPECT_EQ(f["camera_view"], "FirstPerson");
  LiftRun b = RunLift("scripted-b", {"--autoplay", "--scripted-session", "--floors", "1", "--seed", "5", "--assets", copy.string()});
  EXPECT_EQ(a.report, b.report);
  std::filesystem::remove_all(copy);
}

// The seed a run logged ("Random seed N (...)"), or -1.
long long LoggedSeed(const std::string& log) {
  const std::string marker = "Random seed ";
  const size_t at = log.find(marker);
  return at == std::string::npos ? -1 : std::stoll(log.substr(at + marker.size()));
}

// A new player gets a game of their own: without --seed the seed is drawn (and logged), so two fresh
// data folders get different nicknames; the logged seed given back as --seed replays the first one.
TEST(AutoplayRun, FreshStartsWithoutASeedDifferAndTheLoggedSeedReplaysThem) {
  LiftRun a = RunLift("fresh-a", {"--frames", "5"});
  LiftRun b = RunLift("fresh-b", {"--frames", "5"});
  ASSERT_EQ(a.exitCode, 0);
  ASSERT_EQ(b.exitCode, 0);
  ASSERT_FALSE(a.nickname.empty()) << "the menu stores the player's nickname on a first start";
  ASSERT_FALSE(b.nickname.empty());
  EXPECT_NE(a.nickname, b.nickname);
  const long long seedA = LoggedSeed(a.log);
  ASSERT_GE(seedA, 0) << a.log;
  EXPECT_NE(seedA, LoggedSeed(b.log));
  EXPECT_NE(a.log.find("drawn at start"), std::string::npos);

  LiftRun replay = RunLift("fresh-replay", {"--frames", "5", "--seed", std::to_string(seedA)});
  ASSERT_EQ(replay.exitCode, 0);
  EXPECT_EQ(replay.nickname, a.nickname);
  EXPECT_NE(replay.log.find("from --seed"), std::string::npos);
}

TEST(AutoplayRun, AFullWalletTakesAFloorsRewardWithoutWrapping) {
  LiftRun run = RunLift("full-wallet", {"--autoplay", "--floors", "1", "--seed", "1"}, [](const fs::path& data) {
    ASSERT_TRUE(Engine::StoredSettings::Open(data));
    Engine::StoredSettings::SetInt("Coins", INT_MAX - 50);
    Engine::StoredSettings::Close();
  });
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.report["floors"].size(), 1u);
  EXPECT_EQ(run.report["floors"][0]["coins_before"], INT_MAX - 50);
  EXPECT_EQ(run.report["floors"][0]["coins_after"], INT_MAX);
}

// A run that cannot do what it was asked says so in its exit code, and never runs on forever.
TEST(AutoplayRun, ARunThatCannotDoItsJobEndsWithAnErrorExit) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool holdTheDataFolder = false;  // another game holds the data folder's lock
  };
  const Case cases[] = {
      {"seconds not a number", {"--seconds", "nan"}},
      {"seconds infinite", {"--seconds", "inf"}},
      {"skill not a number", {"--autopilot-skill", "nan", "--frames", "10"}},
      {"a report that cannot be written", {"--autoplay", "--floors", "1", "--seed", "1", "--report", "/dev/full"}},
      {"a data folder another game holds", {"--frames", "10"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = fs::temp_directory_path() / ("lift-app-test-bad-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    int lock = -1;
    if (c.holdTheDataFolder) {
      lock = open((dir / "data" / "settings.lock").c_str(), O_RDWR | O_CREAT, 0644);
      ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
    }
    std::vector<std::string> args = {LIFT_EXECUTABLE, "-batchmode", "-nographics", "--data-dir",
                                     (dir / "data").string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const int code = Lift::Testing::RunProgram(std::move(args), (dir / "log.txt").string());
    EXPECT_NE(code, 0);
    EXPECT_NE(code, -1) << "the game did not end by itself";
    if (c.holdTheDataFolder) {
      std::ifstream log(dir / "log.txt");
      const std::string text{std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
      EXPECT_NE(text.find("Another instance of the game is running"), std::string::npos) << text;
      close(lock);
    }
    fs::remove_all(dir);
  }
}

TEST(AutoplayRun, BootsTheStartSceneAndStopsAfterTheGivenFrames) {
  LiftRun run = RunLift("frames", {"--frames", "120"});
  EXPECT_EQ(run.exitCode, 0);
}

}  // namespace
