// The nickname database on the game's own lists: the tables and their counts, the draw by device
// language, the weighted draw, phrases, and the stored blocked list.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/settings/StoredSettings.h"
#include "app/CommandLine.h"
#include "framework/StoredKeys.h"
#include "social/NicknameDatabase.h"
#include "tests/social/SocialTestWorld.h"
#include "toolkit/EventHandler.h"
#include "toolkit/Events.h"

namespace SocialTest {
namespace {

using Engine::SystemLanguage;
using Framework::FakeNickname;
using Framework::NicknameDatabase;
using L = Engine::SystemLanguage;

bool Contains(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

class NicknameDatabaseTest : public SocialFixture {};

TEST_F(NicknameDatabaseTest, TheBuiltInTablesHaveTheirLanguagesAndCounts) {
  // Nicknames that serve a device in that language.
  const std::map<L, size_t> ownNicknames = {{L::Portuguese, 75}, {L::Indonesian, 50}, {L::Vietnamese, 49},
                                            {L::Russian, 84},    {L::Spanish, 69},    {L::Turkish, 70},
                                            {L::Thai, 83},       {L::Arabic, 70},     {L::Korean, 74},
                                            {L::Japanese, 75}};
  ASSERT_EQ(NicknameDatabase::Nicknames().size(), ownNicknames.size());
  for (const auto& [language, count] : ownNicknames) {
    auto it = NicknameDatabase::Nicknames().find(language);
    ASSERT_NE(it, NicknameDatabase::Nicknames().end()) << Engine::SystemLanguageName(language);
    EXPECT_EQ(it->second->size(), count) << Engine::SystemLanguageName(language);
  }

  struct Row {
    L language;
    float weight;
    size_t names;
  };
  const std::vector<Row> weighted = {{L::English, 20, 216}, {L::Arabic, 1, 70},   {L::French, 1, 13},
                                     {L::German, 1, 10},    {L::Korean, 1, 74},   {L::Japanese, 1, 75},
                                     {L::Chinese, 1, 19},   {L::Spanish, 1, 69},  {L::Portuguese, 1, 75},
                                     {L::Russian, 1, 84}};
  const auto& rows = NicknameDatabase::WeightedNicknames();
  ASSERT_EQ(rows.size(), weighted.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(Engine::SystemLanguageName(weighted[i].language));
    EXPECT_EQ(rows[i].Language(), weighted[i].language);
    EXPECT_EQ(rows[i].Weight(), weighted[i].weight);
    EXPECT_EQ(rows[i].Nicknames().size(), weighted[i].names);
    // A language in both tables draws from one and the same list.
    auto own = NicknameDatabase::Nicknames().find(rows[i].Language());
    if (own != NicknameDatabase::Nicknames().end()) {
      EXPECT_EQ(rows[i].NicknameList().get(), own->second.get());
    }
  }

  const std::map<L, size_t> phrases = {{L::English, 171}, {L::Arabic, 257},     {L::French, 14},      {L::German, 20},
                                       {L::Korean, 139},  {L::Japanese, 122},   {L::Chinese, 18},     {L::Spanish, 164},
                                       {L::Portuguese, 175}, {L::Russian, 122}, {L::Indonesian, 159}, {L::Vietnamese, 162},
                                       {L::Turkish, 160}, {L::Thai, 150}};
  ASSERT_EQ(NicknameDatabase::Phrases().size(), phrases.size());
  for (const auto& [language, count] : phrases) {
    auto it = NicknameDatabase::Phrases().find(language);
    ASSERT_NE(it, NicknameDatabase::Phrases().end()) << Engine::SystemLanguageName(language);
    EXPECT_EQ(it->second->size(), count) << Engine::SystemLanguageName(language);
  }
}

TEST_F(NicknameDatabaseTest, EveryNameCanBeBlockedAndFoundAgain) {
  // The blocked list trims names and splits at "|": a name with white space around it or a "|" in it
  // would never read back as blocked.
  auto check = [](const std::vector<std::string>& list, const char* what) {
    for (const std::string& text : list) {
      EXPECT_FALSE(text.empty()) << what;
      EXPECT_EQ(text.find('|'), std::string::npos) << what << ": " << text;
      if (text.empty()) continue;
      EXPECT_FALSE(std::isspace(static_cast<unsigned char>(text.front())) || std::isspace(static_cast<unsigned char>(text.back())))
          << what << ": '" << text << "'";
    }
  };
  for (const auto& row : NicknameDatabase::WeightedNicknames()) check(row.Nicknames(), "nickname");
  for (const auto& [language, list] : NicknameDatabase::Nicknames()) check(*list, "nickname");
  for (const auto& [language, list] : NicknameDatabase::Phrases()) check(*list, "phrase");
}

TEST_F(NicknameDatabaseTest, ADeviceLanguageWithItsOwnListDrawsOnlyFromIt) {
  Engine::Random::InitState(7);
  for (const char* name : {"Portuguese", "Indonesian", "Vietnamese", "Russian", "Spanish", "Turkish", "Thai", "Arabic",
                           "Korean", "Japanese"}) {
    SCOPED_TRACE(name);
    SetDeviceLanguage(name);
    const L language = Engine::SystemLanguageFromName(name);
    const auto& list = *NicknameDatabase::Nicknames().at(language);
    std::set<std::string> seen;
    for (int i = 0; i < 300; ++i) {
      const FakeNickname drawn = NicknameDatabase::GetRandomNickname();
      ASSERT_EQ(drawn.Language(), language);
      ASSERT_TRUE(Contains(list, drawn.Nickname())) << drawn.Nickname();
      seen.insert(drawn.Nickname());
    }
    // 300 uniform draws over 49 to 84 names leave only a few names unseen.
    EXPECT_GT(seen.size(), list.size() * 3 / 4);
  }
}

TEST_F(NicknameDatabaseTest, OtherDeviceLanguagesDrawByTheWeightedTable) {
  Engine::Random::InitState(1234);
  SetDeviceLanguage("French");
  constexpr int kDraws = 29000;
  std::map<L, int> counts;
  for (int i = 0; i < kDraws; ++i) {
    const FakeNickname drawn = NicknameDatabase::GetRandomNickname();
    ++counts[drawn.Language()];
    const auto& rows = NicknameDatabase::WeightedNicknames();
    auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.Language() == drawn.Language(); });
    ASSERT_NE(row, rows.end()) << Engine::SystemLanguageName(drawn.Language());
    ASSERT_TRUE(Contains(row->Nicknames(), drawn.Nickname())) << drawn.Nickname();
  }
  // Binomial bounds of five standard deviations: English 20/29, each other row 1/29.
  auto expectNear = [&](L language, double p) {
    const double mean = kDraws * p, sd = std::sqrt(kDraws * p * (1 - p));
    EXPECT_NEAR(counts[language], mean, 5 * sd) << Engine::SystemLanguageName(language);
  };
  expectNear(L::English, 20.0 / 29.0);
  for (L other : {L::Arabic, L::French, L::German, L::Korean, L::Japanese, L::Chinese, L::Spanish, L::Portuguese, L::Russian})
    expectNear(other, 1.0 / 29.0);
  EXPECT_EQ(counts.size(), 10u) << "Indonesian, Vietnamese, Turkish and Thai only serve their own devices";

  // Every language without a list of its own goes the same way, and the device is asked at every draw.
  for (const char* name : {"English", "German", "ChineseSimplified", "Italian", "Unknown"}) {
    SetDeviceLanguage(name);
    int english = 0;
    for (int i = 0; i < 290; ++i) english += NicknameDatabase::GetRandomNickname().Language() == L::English;
    EXPECT_NEAR(english, 200, 50) << name;
  }
}

TEST_F(NicknameDatabaseTest, APhraseIsInTheNicknamesLanguage) {
  Engine::Random::InitState(3);
  for (const auto& [language, list] : NicknameDatabase::Phrases()) {
    const std::string phrase = NicknameDatabase::GetFakePhrase(FakeNickname(language, "Someone"));
    EXPECT_TRUE(Contains(*list, phrase)) << Engine::SystemLanguageName(language) << ": " << phrase;
  }
  EXPECT_EQ(NicknameDatabase::GetFakePhrase(FakeNickname(L::Italian, "Marco")), "");
}

// ---- The blocked list ----

struct Blocked {
  Blocked() {
    handler = Engine::Delegate<void(std::string)>::Lambda(nullptr, [this](std::string name) { names.push_back(name); });
    Toolkit::EventHandler::Subscribe(Toolkit::Events::OnChatUserBlocked, handler);
  }
  ~Blocked() { Toolkit::EventHandler::Unsubscribe(Toolkit::Events::OnChatUserBlocked, handler); }
  Engine::Delegate<void(std::string)> handler;
  std::vector<std::string> names;
};

TEST_F(NicknameDatabaseTest, ANameIsBlockedOnceWhateverItsLetterCase) {
  Blocked published;
  EXPECT_TRUE(NicknameDatabase::BannedNicknames().empty()) << "never stored reads as empty";
  NicknameDatabase::Ban("Ночной_Волк");
  NicknameDatabase::Ban("ShadowHawk");
  EXPECT_EQ(published.names, (std::vector<std::string>{"Ночной_Волк", "ShadowHawk"}));

  struct Case {
    const char* asked;
    bool banned;
  };
  for (const Case& c : std::vector<Case>{{"Ночной_Волк", true},
                                         {"НОЧНОЙ_ВОЛК", true},
                                         {"ночной_волк", true},
                                         {"shadowhawk", true},
                                         {"SHADOWHAWK", true},
                                         {"ShadowHawk2", false},
                                         {"Shadow", false},
                                         {"", false}})
    EXPECT_EQ(NicknameDatabase::IsNicknameBanned(c.asked), c.banned) << c.asked;

  // Blocking again, in any letter case, stores and publishes nothing.
  const std::string before = Engine::StoredSettings::GetString(Framework::StoredKeys::BannedNicknames);
  NicknameDatabase::Ban("НОЧНОЙ_ВОЛК");
  NicknameDatabase::Ban("shadowHAWK");
  EXPECT_EQ(Engine::StoredSettings::GetString(Framework::StoredKeys::BannedNicknames), before);
  EXPECT_EQ(before, "Ночной_Волк|ShadowHawk");
  EXPECT_EQ(published.names.size(), 2u);
}

TEST_F(NicknameDatabaseTest, TheStoredListReadsBackTrimmedWithoutEmptyParts) {
  Engine::StoredSettings::SetString(Framework::StoredKeys::BannedNicknames, "  Alpha | |Beta||\tGamma Ray  |");
  EXPECT_EQ(NicknameDatabase::BannedNicknames(), (std::vector<std::string>{"Alpha", "Beta", "Gamma Ray"}));
  EXPECT_TRUE(NicknameDatabase::IsNicknameBanned("gamma ray"));
  NicknameDatabase::SetBannedNicknames({" Delta ", "Echo\t"});
  EXPECT_EQ(Engine::StoredSettings::GetString(Framework::StoredKeys::BannedNicknames), "Delta|Echo");
}

// The row of `key` read straight from the store's file by a second connection, as a new run of the game
// would find it if this one were killed now.
std::string ReadFromFile(const std::filesystem::path& db, const char* key) {
  sqlite3* conn = nullptr;
  std::string value = "<absent>";
  if (sqlite3_open_v2(db.c_str(), &conn, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(conn, "SELECT value FROM settings WHERE key = ?", -1, &stmt, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
      if (sqlite3_step(stmt) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(conn);
  return value;
}

TEST_F(NicknameDatabaseTest, ABlockIsOnDiskAtOnceAndSurvivesARestart) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "lift-social-blocked-test";
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(Engine::StoredSettings::Open(dir));
  NicknameDatabase::Ban("MidnightWolf");
  // No frame has ended: only the immediate flush can have put it in the file.
  EXPECT_EQ(ReadFromFile(Engine::StoredSettings::FilePath(), "BannedNicknames"), "MidnightWolf");

  Engine::StoredSettings::Close();
  EXPECT_FALSE(NicknameDatabase::IsNicknameBanned("MidnightWolf")) << "a closed store keeps nothing in memory";
  ASSERT_TRUE(Engine::StoredSettings::Open(dir));
  EXPECT_TRUE(NicknameDatabase::IsNicknameBanned("midnightwolf"));
  EXPECT_EQ(NicknameDatabase::BannedNicknames(), std::vector<std::string>{"MidnightWolf"});
  Engine::StoredSettings::Close();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace SocialTest

namespace SocialTest {
namespace {

TEST(LanguageOptionTest, TakesALanguageNameOrALocale) {
  struct Case {
    const char* given;
    const char* language;  // "" refused
  };
  for (const Case& c : std::vector<Case>{{"Russian", "Russian"},
                                         {"russian", "Russian"},
                                         {"THAI", "Thai"},
                                         {"ru", "Russian"},
                                         {"ru_RU.UTF-8", "Russian"},
                                         {"pt_BR", "Portuguese"},
                                         {"zh_TW", "ChineseTraditional"},
                                         {"Chinese", "Chinese"},
                                         {"Klingon", ""},
                                         {"C", ""},
                                         {"Unknown", ""},
                                         {"", ""}})
    EXPECT_EQ(Lift::LanguageOptionName(c.given), c.language) << c.given;
}

}  // namespace
}  // namespace SocialTest
