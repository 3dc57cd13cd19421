// Stored settings and the wallet: first-start defaults, the coin rule, the nickname, the flags.
#include <gtest/gtest.h>

#include <climits>
#include <regex>

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/settings/StoredSettings.h"
#include "framework/Coins.h"
#include "framework/FrameworkData.h"
#include "framework/GameData.h"
#include "framework/SaveManager.h"
#include "framework/StoredKeys.h"
#include "tests/framework/FrameworkTestWorld.h"
#include "toolkit/StoredSettingsPro.h"

namespace FrameworkTest {
namespace {

using Engine::StoredSettings;

/// The fixtures' game data: names its default skin in a field.
class TestGameData : public Framework::GameData {
  ENGINE_TYPE(TestGameData)
 public:
  std::string DefaultPlayerSkin() const override { return m_Skin; }
  // Filled from the asset through the field registered in the SaveTest constructor.
  std::string m_Skin;
};
using Framework::Coins;
using Framework::SaveManager;

class SaveTest : public FrameworkFixture {
 protected:
  // Runs after the base fixture has installed the game types and before the test body. The type
  // has to be known by the time a test first reads the fixtures' GameData.
  SaveTest() {
    Engine::TypeRegistry::Register<TestGameData>().Base<Framework::GameData>().Field("m_Skin", &TestGameData::m_Skin);
  }
};

TEST_F(SaveTest, FirstStartReadsTheDefaults) {
  UseGameAssets();
  Engine::LogCapture capture;  // until the game's GameData asset exists its default is the stored one
  EXPECT_EQ(Coins::Value(), 2500);
  EXPECT_EQ(SaveManager::SavedMap(), 0);
  EXPECT_EQ(SaveManager::SavedPlayerSkin(), "Character_2");
  EXPECT_FALSE(SaveManager::IsFirstPerson());
  // The default is passed with the read, so with no stored value it is what comes back.
  EXPECT_EQ(StoredSettings::GetInt(Framework::StoredKeys::SavedFloor, Framework::StoredKeys::SavedFloorDefault), 1);
  EXPECT_TRUE(Toolkit::StoredSettingsPro::GetBool(Framework::StoredKeys::IsChatEnabled,
                                                  Framework::StoredKeys::IsChatEnabledDefault));
  EXPECT_FALSE(Toolkit::StoredSettingsPro::GetBool(Framework::StoredKeys::IsChatFilterEnabled,
                                                   Framework::StoredKeys::IsChatFilterEnabledDefault));
  // Reading writes nothing.
  EXPECT_FALSE(StoredSettings::HasKey("Coins"));
  // The key is spelled "SaveMap", unlike the accessor SavedMap. If reading stored the default, a
  // later change of that default would not reach existing players.
  EXPECT_FALSE(StoredSettings::HasKey("SaveMap"));
}

TEST_F(SaveTest, WritesReadBack) {
  SaveManager::SetSavedMap(2);
  SaveManager::SetSavedPlayerSkin("Character_7");
  SaveManager::SetIsFirstPerson(true);
  EXPECT_EQ(SaveManager::SavedMap(), 2);
  EXPECT_EQ(SaveManager::SavedPlayerSkin(), "Character_7");
  EXPECT_TRUE(SaveManager::IsFirstPerson());
  // The flag is stored as an integer, 1 for true.
  EXPECT_EQ(StoredSettings::GetInt("IsFirstPerson"), 1);
}

TEST_F(SaveTest, ABooleanKeyHoldingTwoReadsFalse) {
  StoredSettings::SetInt("IsFirstPerson", 2);
  // The value is not tested for being non-zero: 1 reads true, while 2 reads false.
  EXPECT_FALSE(SaveManager::IsFirstPerson());
}

TEST_F(SaveTest, ANegativeBalanceIsNeverStored) {
  std::vector<int> raised;
  Coins::OnValueChanged().Add(Engine::Delegate<void(int)>::Lambda(nullptr, [&](int v) { raised.push_back(v); }));
  Coins::SetValue(300);
  // The refused value still raises the event, but with the balance that was kept.
  Coins::SetValue(-10);
  EXPECT_EQ(Coins::Value(), 300);
  EXPECT_EQ(StoredSettings::GetInt("Coins"), 300);
  Coins::SetValue(0);
  EXPECT_EQ(Coins::Value(), 0);
  // Setting 300 raises 300, setting -10 keeps and raises 300 again, and setting 0 is accepted and
  // raises 0.
  EXPECT_EQ(raised, (std::vector<int>{300, 300, 0}));
}

TEST_F(SaveTest, RewardsFillAFullWalletToTheTopAndNeverWrapIt) {
  struct Case {
    int balance, amount, expected;
  };
  const Case cases[] = {
      {2500, 200, 2700},
      {INT_MAX - 50, 200, INT_MAX},
      {INT_MAX, 1, INT_MAX},
      {INT_MAX, INT_MAX, INT_MAX},
      {300, -400, 300},  // a sum below zero leaves the balance as it was
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.balance) + " + " + std::to_string(c.amount));
    Coins::SetValue(c.balance);
    Coins::Add(c.amount);
    EXPECT_EQ(Coins::Value(), c.expected);
  }
}

TEST_F(SaveTest, TheNicknameIsCreatedOnceOnFirstRead) {
  EXPECT_FALSE(StoredSettings::HasKey("Nickname"));
  std::string first = Framework::FrameworkData::Nickname();
  std::smatch match;
  ASSERT_TRUE(std::regex_match(first, match, std::regex("Player([0-9]+)"))) << first;
  int number = std::stoi(match[1]);
  // The lower bound is included and the upper one is not, so the highest possible number is
  // 695717.
  EXPECT_GE(number, 87523);
  EXPECT_LT(number, 695718);
  // The first read has stored the generated name. Without that, each read could make up a new one.
  EXPECT_EQ(StoredSettings::GetString("Nickname"), first);
  // Repeated reads make it very unlikely that a name drawn anew each time would pass by chance.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Framework::FrameworkData::Nickname(), first);

  Framework::FrameworkData::SetNickname("Skyline");
  EXPECT_EQ(Framework::FrameworkData::Nickname(), "Skyline");
}

TEST_F(SaveTest, TheDefaultSkinComesFromTheGameData) {
  // The fixtures' GameData is a TestGameData naming "Character_9".
  EXPECT_EQ(SaveManager::DefaultPlayerSkin(), "Character_9");
  // No skin has been stored, so the saved skin falls back to the default.
  EXPECT_EQ(SaveManager::SavedPlayerSkin(), "Character_9");
  ASSERT_NE(Framework::FrameworkManager::GameData(), nullptr);
  EXPECT_EQ(Framework::FrameworkManager::GameData()->DefaultPlayerSkin(), "Character_9");
}

TEST_F(SaveTest, ChatStickersAreThePicturesOfTheirFolder) {
  const auto& stickers = Framework::FrameworkData::ChatStickers();
  // The entries are asset paths with their folder and without a file extension, in alphabetical
  // order.
  EXPECT_EQ(stickers, (std::vector<std::string>{"ChatStickers/Heart", "ChatStickers/Wave"}));
  // The same address means the list is built once and then handed out by reference.
  EXPECT_EQ(&Framework::FrameworkData::ChatStickers(), &stickers);
}

}  // namespace
}  // namespace FrameworkTest
