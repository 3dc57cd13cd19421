// Booleans and date-times over the stored settings.
#include "toolkit/StoredSettingsPro.h"

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/settings/StoredSettings.h"

namespace ToolkitTest {
namespace {

using Engine::StoredSettings;
using Toolkit::DateTime;
using Toolkit::StoredSettingsPro;

// Pins the stored form of bools and date-times by writing through one layer and reading through
// the other, so a getter and setter that shared a mistake could not hide it. The store is static
// and shared, so the fixture empties it around each test, and the table loops empty it again
// between rows because these reuse one key. The last test needs no store: it compares tick
// conversion with the system clock in both directions.
class StoredSettingsProTest : public ::testing::Test {
 protected:
  // Memory-only store (never opened): the same behaviour, nothing kept.
  void SetUp() override { StoredSettings::DeleteAll(); }
  void TearDown() override { StoredSettings::DeleteAll(); }
};

TEST_F(StoredSettingsProTest, ABoolIsTrueExactlyWhenTheStoredIntIsOne) {
  struct Case {
    const char* name;
    int stored;  // -1: nothing stored
    bool defaultValue;
    bool expected;
  };
  // Where a value is stored, the default is the opposite of the expected result, so falling back
  // to it by mistake fails the row. The negative row uses -100 because -1 already marks an absent
  // key.
  const std::vector<Case> cases = {
      {"one", 1, false, true},          {"zero", 0, true, false},       {"two", 2, true, false},
      {"minus one", -100, true, false}, {"absent, true", -1, true, true}, {"absent, false", -1, false, false},
  };
  for (const Case& c : cases) {
    StoredSettings::DeleteAll();
    if (c.stored != -1) StoredSettings::SetInt("Sound", c.stored);
    EXPECT_EQ(StoredSettingsPro::GetBool("Sound", c.defaultValue), c.expected) << c.name;
  }
  StoredSettingsPro::SetBool("Music", true);
  // The default 7 is neither 0 nor 1, so a write that never reached the store shows up as 7.
  EXPECT_EQ(StoredSettings::GetInt("Music", 7), 1);
  StoredSettingsPro::SetBool("Music", false);
  EXPECT_EQ(StoredSettings::GetInt("Music", 7), 0);
}

TEST_F(StoredSettingsProTest, ADateTimeIsStoredAsItsTickCount) {
  // An odd count this large needs more digits than a double holds, so any detour through floating
  // point would change the last ones.
  const DateTime when(638400000001234567, Toolkit::DateTimeKind::Utc);
  StoredSettingsPro::SetDateTime("LastGift", when);
  EXPECT_EQ(StoredSettings::GetString("LastGift"), "638400000001234567");
  DateTime read = StoredSettingsPro::GetDateTime("LastGift", DateTime(5));
  EXPECT_EQ(read.Ticks, when.Ticks);
  EXPECT_EQ(read.Kind, Toolkit::DateTimeKind::Unspecified);  // the kind is not stored
}

TEST_F(StoredSettingsProTest, TextThatIsNotATickCountGivesTheDefault) {
  struct Case {
    const char* stored;  // nullptr: nothing stored
    int64_t expected;
  };
  const std::vector<Case> cases = {
      {nullptr, 42},          {"", 42},      {"soon", 42},  {"12abc", 42},
      {"99999999999999999999", 42},  // beyond 64 bits
      {" 1200 ", 1200},       {"+7", 7},     {"-5", 42},  // negative ticks are no date (logged)
      {"3155378976000000000", 42},  // past the last date
  };
  // Opened before the loop, so the count below covers all rows: -5 and the too-late date each log
  // the range error, while text that does not parse as a 64-bit number does not.
  Engine::LogCapture log;
  for (const Case& c : cases) {
    StoredSettings::DeleteAll();
    if (c.stored) StoredSettings::SetString("LastGift", c.stored);
    EXPECT_EQ(StoredSettingsPro::GetDateTime("LastGift", DateTime(42)).Ticks, c.expected)
        << (c.stored ? c.stored : "(absent)");
  }
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "outside the range of date-times"), 2);
}

TEST(DateTimeTest, TicksCountFromYearOneAndMatchTheSystemClock) {
  using namespace std::chrono;
  EXPECT_EQ(DateTime::FromTimePoint(system_clock::time_point{}).Ticks, DateTime::UnixEpochTicks);
  const auto y2k = sys_days{year{2000} / January / 1};
  // 730119 days lie between 1 January of year 1 and of 2000; at 864000000000 ticks a day that
  // makes 630822816000000000.
  EXPECT_EQ(DateTime::FromTimePoint(y2k).Ticks, 630822816000000000);
  // 90 s and 3 µs are 900000030 ticks of 100 ns, so the way back to a time point must lose
  // nothing.
  const DateTime t = DateTime::FromTimePoint(y2k + seconds{90} + microseconds{3});
  EXPECT_EQ(t.ToTimePoint(), y2k + seconds{90} + microseconds{3});
}

}  // namespace
}  // namespace ToolkitTest
