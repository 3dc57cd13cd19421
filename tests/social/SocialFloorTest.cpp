// Nicknames and the fake chat on the game's real Office floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "character/FrameworkCharacter.h"
#include "character/PlayerCharacter.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Platform.h"
#include "framework/FrameworkData.h"
#include "framework/FrameworkManager.h"
#include "framework/GameMatch.h"
#include "lift/LiftMode.h"
#include "social/NicknameDatabase.h"
#include "tests/lift/LiftTestWorld.h"

namespace LiftTest {
namespace {

using Framework::NicknameDatabase;
using Framework::Character::FrameworkCharacter;

class SocialFloorTest : public LiftFixture {
 protected:
  void SetDeviceLanguage(const char* name) {
    auto system = std::make_shared<Engine::FakeSystemInfo>();
    system->language = name;
    Engine::Platform::Set(system);
  }
};

TEST_F(SocialFloorTest, OnARussianDeviceEveryCharacterIsNamedFromTheRussianList) {
  SetDeviceLanguage("Russian");
  Framework::FrameworkData::SetNickname("Игрок_Один");
  BootGame({"Maps/Office"});
  ASSERT_TRUE(StartFloor());
  const auto& russian = *NicknameDatabase::Nicknames().at(Engine::SystemLanguage::Russian);
  // The player and the five bots (the enemies carry no nickname).
  const std::vector<FrameworkCharacter*> characters = Engine::FindObjectsOfType<FrameworkCharacter>();
  ASSERT_EQ(characters.size(), Driver()->CurrentMatch()->Characters().size());
  ASSERT_EQ(characters.size(), 6u);
  int others = 0;
  for (FrameworkCharacter* character : characters) {
    const Framework::FakeNickname& nickname = character->FakeNickname();
    EXPECT_EQ(nickname.Language(), Engine::SystemLanguage::Russian) << character->name();
    if (character->BaseCharacter() == Player()) {
      EXPECT_EQ(nickname.Nickname(), "Игрок_Один") << "the player is named by the nickname field";
      continue;
    }
    ++others;
    EXPECT_NE(std::find(russian.begin(), russian.end(), nickname.Nickname()), russian.end())
        << character->name() << ": " << nickname.Nickname();
  }
  EXPECT_EQ(others, static_cast<int>(characters.size()) - 1);
}

}  // namespace
}  // namespace LiftTest
