// The report file is written floor by floor; it must read exactly as the whole report dumped at once
// (the balance tools and the run tests parse it), and say when it could not be written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AutoplayReport.h"

namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

nlohmann::json Floor(int n, const char* outcome) {
  return {{"floor", n}, {"map", "Office"}, {"outcome", outcome}, {"game_seconds", 23.62 + n},
          {"coins_before", 2500}, {"coins_after", 2600 + n}, {"camera_view", "FirstPerson"}};
}

TEST(AutoplayReportTest, StreamedFileEqualsTheWholeReportDumpedAtOnce) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("lift-report-" + std::to_string(getpid()) + ".json");
  struct Case {
    const char* what;
    std::vector<nlohmann::json> floors;
    uint32_t seed;
    double seconds;
  };
  const Case cases[] = {
      {"no floor", {}, 7, 0.5},
      {"one floor", {Floor(1, "Win")}, 1, 61.25},
      {"three floors", {Floor(1, "Win"), Floor(2, "Lose"), Floor(1, "Win")}, 4000000000u, 1234.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lift::AutoplayReport report;
    ASSERT_TRUE(report.Open(file.string()));
    for (const auto& f : c.floors) report.AddFloor(f);
    ASSERT_TRUE(report.Finish(c.seed, c.seconds));
    nlohmann::json whole = {{"seed", c.seed}, {"game_seconds_total", c.seconds}, {"floors", c.floors}};
    EXPECT_EQ(ReadAll(file), whole.dump(2) + "\n");
  }
  std::filesystem::remove(file);
}

TEST(AutoplayReportTest, AFileThatCannotBeWrittenIsAFailure) {
  struct Case {
    const char* what;
    const char* file;
    bool opens;
  };
  const Case cases[] = {
      {"a folder that does not exist", "/nonexistent-folder/r.json", false},
      {"a full disk", "/dev/full", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!std::filesystem::exists(std::filesystem::path(c.file).parent_path())) ASSERT_FALSE(c.opens);
    Lift::AutoplayReport report;
    EXPECT_EQ(report.Open(c.file), c.opens);
    report.AddFloor(Floor(1, "Win"));
    EXPECT_FALSE(report.Finish(1, 10.0));
  }
}

}  // namespace
