// The analytics log of real headless games: the install identity, the "Map N" events, the interstitials
// shown and their revenue lines; the same seed writes the same events (apart from times and identity);
// a second start keeps the identity; --offline shows no ad at all; failing loads are retried.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RunProgram.h"

namespace {
namespace fs = std::filesystem;

class AnalyticsRun : public ::testing::Test {
 protected:
  AnalyticsRun() : root(fs::temp_directory_path() / ("lift-analytics-" + std::to_string(getpid()))) {
    fs::remove_all(root);
    fs::create_directories(root);
  }
  ~AnalyticsRun() override { fs::remove_all(root); }

  /// Runs a headless autoplay game with its data in `data` (under the test's folder); its exit code.
  int Run(const std::string& data, std::vector<std::string> extra) {
    std::vector<std::string> args = {LIFT_EXECUTABLE, "-batchmode", "-nographics", "--data-dir", (root / data).string(),
                                     "--autoplay"};
    args.insert(args.end(), extra.begin(), extra.end());
    return Lift::Testing::RunProgram(std::move(args), (root / (data + ".log")).string());
  }
  std::vector<nlohmann::json> Lines(const std::string& data) {
    std::vector<nlohmann::json> out;
    std::ifstream in(root / data / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line, nullptr, false));
    return out;
  }
  /// The lines without what differs from run to run: the time and the install identity.
  static std::vector<nlohmann::json> WithoutTimeAndIdentity(std::vector<nlohmann::json> lines) {
    for (auto& line : lines) {
      line.erase("time");
      line.erase("install_id");
    }
    return lines;
  }
  static std::vector<std::string> Events(const std::vector<nlohmann::json>& lines) {
    std::vector<std::string> out;
    for (const auto& line : lines) out.push_back(line.value("event", "?"));
    return out;
  }

  fs::path root;
};

TEST_F(AnalyticsRun, AutoplayWritesTheIdentityTheMapsTheAdsAndTheirRevenueTheSameForTheSameSeed) {
  ASSERT_EQ(Run("a", {"--floors", "3", "--seed", "5"}), 0);
  ASSERT_EQ(Run("b", {"--floors", "3", "--seed", "5"}), 0);
  const auto a = Lines("a"), b = Lines("b");
  ASSERT_FALSE(a.empty());
  for (const auto& line : a) {
    ASSERT_TRUE(line.is_object()) << "every line is one JSON object";
    for (const char* key : {"time", "install_id", "event", "params"}) EXPECT_TRUE(line.contains(key)) << key;
  }
  const std::string identity = a.front()["install_id"];
  for (const auto& line : a) EXPECT_EQ(line["install_id"], identity);
  EXPECT_NE(b.front()["install_id"], identity) << "another install, another identity";

  const auto events = Events(a);
  EXPECT_EQ(events[0], "install");
  EXPECT_EQ(events[1], "session_start");
  // Three floors: three maps started; an ad at launch, at each of the three game ends and on the last Close.
  EXPECT_EQ(std::count(events.begin(), events.end(), "Map 0") + std::count(events.begin(), events.end(), "Map 1"), 3);
  EXPECT_EQ(std::count(events.begin(), events.end(), "ad_displayed"), 5);
  EXPECT_EQ(std::count(events.begin(), events.end(), "ad_revenue"), 5);
  for (const auto& line : a)
    if (line["event"] == "ad_revenue") {
      EXPECT_EQ(line["params"]["value"], 0.0) << "house ads earn nothing";
      EXPECT_EQ(line["params"]["currency"], "USD");
      EXPECT_EQ(line["params"]["customer_user_id"], "user_id");
      EXPECT_EQ(line["params"]["attribution_platform"], "LiftDesktopAttribution");
    }
  EXPECT_EQ(WithoutTimeAndIdentity(a), WithoutTimeAndIdentity(b)) << "the same seed, the same events";

  // A second start of the same install: the identity is kept and no new "install" is counted.
  ASSERT_EQ(Run("a", {"--floors", "1", "--seed", "5"}), 0);
  const auto again = Lines("a");
  ASSERT_GT(again.size(), a.size());
  EXPECT_EQ(again[a.size()]["event"], "session_start");
  EXPECT_EQ(again.back()["install_id"], identity);
  const auto allEvents = Events(again);
  EXPECT_EQ(std::count(allEvents.begin(), allEvents.end(), "install"), 1);
}

TEST_F(AnalyticsRun, OfflineNoAdIsShownAndFailingLoadsAreRetried) {
  // Offline the launch countdown's ad opens the connectivity popup, which stops game time for good: the
  // run is bounded by frames instead of floors.
  ASSERT_EQ(Run("offline", {"--offline", "--frames", "600"}), 0);
  auto events = Events(Lines("offline"));
  EXPECT_EQ(std::count(events.begin(), events.end(), "ad_displayed"), 0);
  EXPECT_EQ(std::count(events.begin(), events.end(), "Map 0"), 1) << "the floor started before the popup";

  ASSERT_EQ(Run("failing", {"--floors", "1", "--ad-failure-rate", "1"}), 0);
  events = Events(Lines("failing"));
  EXPECT_EQ(std::count(events.begin(), events.end(), "ad_displayed"), 0);
  std::ifstream log(root / "failing.log");
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_NE(text.str().find("retrying in 2 s"), std::string::npos);
  EXPECT_NE(text.str().find("retrying in 4 s"), std::string::npos);
}

}  // namespace
