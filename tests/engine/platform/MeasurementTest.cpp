// The desktop's measurement services: the analytics log (one JSON object per line, append-only, a torn
// last line dropped on the next start, rotation at its cap), the install identity made once and kept,
// and the revenue bridge's lines; and the desktop reachability's default-route reading and --offline.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/platform/AnalyticsLog.h"
#include "engine/platform/DesktopMeasurement.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/Platform.h"

namespace Engine::Testing {
namespace {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir()
      : path(fs::temp_directory_path() / ("lift-measure-" + std::to_string(::getpid()) + "-" + std::to_string(++s_Count))) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
  fs::path path;

 private:
  static inline int s_Count = 0;
};

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<nlohmann::json> Lines(const fs::path& p) {
  std::vector<nlohmann::json> out;
  std::istringstream in(ReadAll(p));
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line, nullptr, false));
  return out;
}

TEST(AnalyticsLogTest, EachEventIsOneLineOfTimeIdentityNameAndParameters) {
  TempDir dir;
  AnalyticsLog log({dir.path / "sub" / "analytics.jsonl"});
  ASSERT_TRUE(log.Append("before identity"));
  log.SetInstallId("0f0e0d0c-0b0a-4908-8706-050403020100");
  ASSERT_TRUE(log.Append("Map 2", {{"floor", 3}, {"text", "a \"quoted\"\nline"}}));
  ASSERT_TRUE(log.Append("bad text", {{"name", std::string("\xff\xfe")}}));  // not UTF-8: replaced, not thrown

  const std::string text = ReadAll(log.file());
  ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << "one line per event, nothing else";
  const auto lines = Lines(log.file());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_FALSE(lines[0].contains("install_id"));
  EXPECT_EQ(lines[1]["install_id"], "0f0e0d0c-0b0a-4908-8706-050403020100");
  EXPECT_EQ(lines[1]["event"], "Map 2");
  EXPECT_EQ(lines[1]["params"]["floor"], 3);
  EXPECT_EQ(lines[1]["params"]["text"], "a \"quoted\"\nline");
  for (const auto& line : lines) {
    ASSERT_TRUE(line.is_object());
    const std::string time = line["time"];
    EXPECT_EQ(time.size(), 24u) << time;  // 2027-01-02T11:04:17.123Z
    EXPECT_EQ(time.back(), 'Z');
  }
  EXPECT_EQ(text.rfind("{\"time\":", 0), 0u) << "time first, as the lines are read by people too";
}

TEST(AnalyticsLogTest, ATornLastLineIsDroppedAndEarlierLinesSurvive) {
  TempDir dir;
  const fs::path file = dir.path / "analytics.jsonl";
  {
    AnalyticsLog log({file});
    log.Append("first");
    log.Append("second");
  }
  const std::string good = ReadAll(file);
  // A kill in the middle of a write leaves part of a line without its newline.
  std::ofstream(file, std::ios::app | std::ios::binary) << "{\"time\":\"2027-01-02T11:04:1";
  {
    LogCapture capture;
    AnalyticsLog log({file});
    ASSERT_TRUE(log.Append("third"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "torn"));
  }
  const auto lines = Lines(file);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(ReadAll(file).rfind(good, 0), 0u) << "the earlier lines are untouched";
  EXPECT_EQ(lines[2]["event"], "third");
  for (const auto& line : lines) EXPECT_TRUE(line.is_object());

  // A file that is nothing but a torn line is emptied.
  std::ofstream(file, std::ios::trunc | std::ios::binary) << "{\"time\"";
  EXPECT_EQ(AnalyticsLog::DropTornTail(file), 7u);
  EXPECT_EQ(fs::file_size(file), 0u);
  EXPECT_EQ(AnalyticsLog::DropTornTail(dir.path / "missing.jsonl"), 0u);
}

TEST(AnalyticsLogTest, TheFileNeverGrowsPastItsCapAndRotatesOnce) {
  TempDir dir;
  AnalyticsLog log({dir.path / "analytics.jsonl", 1024});
  EXPECT_EQ(log.rotatedFile(), dir.path / "analytics.1.jsonl");
  for (int i = 0; i < 200; ++i) {
    ASSERT_TRUE(log.Append("event", {{"i", i}}));
    ASSERT_LE(fs::file_size(log.file()), 1024u) << "after event " << i;
  }
  ASSERT_TRUE(fs::exists(log.rotatedFile()));
  EXPECT_LE(fs::file_size(log.rotatedFile()), 1024u);
  const auto current = Lines(log.file()), rotated = Lines(log.rotatedFile());
  ASSERT_FALSE(current.empty());
  ASSERT_FALSE(rotated.empty());
  EXPECT_EQ(current.back()["params"]["i"], 199);
  EXPECT_EQ(rotated.back()["params"]["i"].get<int>() + 1, current.front()["params"]["i"].get<int>())
      << "the rotated file holds the lines just before the current ones";

  LogCapture capture;
  EXPECT_FALSE(log.Append("huge", {{"text", std::string(2000, 'x')}}));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "larger than the log's cap"));
  EXPECT_FALSE(AnalyticsLog({}).Append("nowhere")) << "no file: nothing is written";
}

TEST(DesktopAttributionTest, TheInstallIdentityIsMadeOnTheFirstStartAndKept) {
  TempDir dir;
  auto log = std::make_shared<AnalyticsLog>(AnalyticsLog::Options{dir.path / "analytics.jsonl"});
  LogCapture quiet;
  std::string first;
  for (int run = 0; run < 2; ++run) {
    DesktopAttribution attribution(log, dir.path / "attribution.json");
    attribution.LogEvent("before connect");  // dropped
    ASSERT_TRUE(attribution.Initialize("key"));
    attribution.SetAppStoreType(AppStoreType::GooglePlay);
    attribution.SetCustomerUserId("user_id");
    attribution.Connect();
    ASSERT_TRUE(attribution.IsConnected());
    attribution.LogEvent("Map 0");
    if (run == 0) first = attribution.InstallId();
    EXPECT_EQ(attribution.InstallId(), first) << "run " << run;
  }
  ASSERT_EQ(first.size(), 36u);
  EXPECT_EQ(first[14], '4') << "a version 4 identity";
  EXPECT_NE(DesktopAttribution::NewInstallId(), DesktopAttribution::NewInstallId());

  std::vector<std::string> events;
  for (const auto& line : Lines(log->file())) {
    events.push_back(line["event"]);
    EXPECT_EQ(line["install_id"], first);
  }
  EXPECT_EQ(events, (std::vector<std::string>{"install", "session_start", "Map 0", "session_start", "Map 0"}))
      << "\"install\" only on the first start";

  // A damaged identity file gets a new identity rather than a crash.
  std::ofstream(dir.path / "attribution.json", std::ios::trunc) << "{\"install_id\": 12";
  LogCapture capture;
  DesktopAttribution again(log, dir.path / "attribution.json");
  again.Initialize("key");
  again.Connect();
  EXPECT_NE(again.InstallId(), first);
  EXPECT_EQ(again.InstallId().size(), 36u);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "holds no install identity"));

  DesktopAttribution noKey(log, dir.path / "attribution.json");
  EXPECT_FALSE(noKey.Initialize(""));
  noKey.Connect();
  EXPECT_FALSE(noKey.IsConnected());
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "API key is empty"));
}

TEST(DesktopAttributionTest, TheRevenueBridgeWritesEachPaidImpression) {
  TempDir dir;
  auto log = std::make_shared<AnalyticsLog>(AnalyticsLog::Options{dir.path / "analytics.jsonl"});
  log->SetInstallId("id");
  DesktopRevenueBridge bridge(log);
  AdRevenueRecord record{"LiftDesktopAttribution", "user_id", {}};
  record.ad.adUnitIdentifier = "house-interstitial";
  record.ad.adFormat = "INTER";
  record.ad.networkName = "HouseAds";
  record.ad.placement = "version 1.0.0";
  record.ad.revenue = 0.0125;
  record.ad.currency = "EUR";
  {
    LogCapture capture;
    EXPECT_FALSE(bridge.Initialize("", "key"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "empty"));
  }
  bridge.TrackAdRevenue(record);  // not initialised: nothing
  ASSERT_TRUE(bridge.Initialize("app", "key"));
  bridge.TrackAdRevenue(record);
  const auto lines = Lines(log->file());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["event"], "ad_revenue");
  const auto& p = lines[0]["params"];
  EXPECT_DOUBLE_EQ(p["value"].get<double>(), 0.0125);
  EXPECT_EQ(p["currency"], "EUR");
  EXPECT_EQ(p["unit"], "house-interstitial");
  EXPECT_EQ(p["placement"], "version 1.0.0");
  EXPECT_EQ(p["attribution_platform"], "LiftDesktopAttribution");
  EXPECT_EQ(p["customer_user_id"], "user_id");
}

TEST(DesktopAttributionTest, ThePlatformLogLivesInTheDataDirectory) {
  TempDir dir;
  Platform::Reset();
  EXPECT_EQ(Platform::analyticsLog(), nullptr) << "no data directory, no log";
  Platform::SetDataDirectory(dir.path);
  ASSERT_NE(Platform::analyticsLog(), nullptr);
  EXPECT_EQ(Platform::analyticsLog()->file(), dir.path / "analytics.jsonl");
  EXPECT_EQ(Platform::analyticsLog(), Platform::analyticsLog()) << "one log shared by attribution and revenue";
  Platform::Reset();
}

TEST(DesktopReachabilityTest, ADefaultRouteMeansReachable) {
  const std::string header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
  struct Case {
    const char* why;
    std::string v4, v6;
    bool reachable;
  };
  const std::string v6Default =
      "00000000000000000000000000000000 00 00000000000000000000000000000000 00 fd000000000000000000000000000001 "
      "00000400 00000002 00000000 00000003     eth0\n";
  const std::string v6Unreachable =
      "00000000000000000000000000000000 00 00000000000000000000000000000000 00 00000000000000000000000000000000 "
      "ffffffff 00000001 00000000 00200200       lo\n";
  for (const Case& c : std::vector<Case>{
           {"IPv4 default route", header + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n", "", true},
           {"IPv4 route that is down", header + "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n", "", false},
           {"only a local network", header + "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n", "", false},
           {"IPv6 default route", header, v6Default, true},
           {"IPv6 unreachable default on loopback", header, v6Unreachable, false},
           {"nothing", "", "", false},
       })
    EXPECT_EQ(HasDefaultRoute(c.v4, c.v6), c.reachable) << c.why;

  EXPECT_EQ(DesktopReachability({.forceOffline = true}).internetReachability(), NetworkReachability::NotReachable);
}

}  // namespace
}  // namespace Engine::Testing
