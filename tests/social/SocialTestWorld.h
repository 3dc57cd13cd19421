#pragma once
// The nickname and chat tests' set-up: every game type registered, the game's own assets, a fake
// platform whose device language a test sets, and all static game state (stored settings included)
// reset before and after each test, in a fresh headless engine.
#include <gtest/gtest.h>

#include <memory>

#include "engine/data/AssetIO.h"
#include "engine/platform/Platform.h"
#include "tests/support/EngineTestWorld.h"
#include "tests/support/GameTestSupport.h"

namespace SocialTest {

class SocialFixture : public ::testing::Test {
 protected:
  SocialFixture() {
    Lift::Testing::ResetGameStatics();
    Lift::Testing::RegisterGameTypes();
    Engine::AssetIO::SetRoot(Lift::Testing::GameAssetsRoot());
    system = std::make_shared<Engine::FakeSystemInfo>();
    Engine::Platform::Set(system);
  }
  ~SocialFixture() override { Lift::Testing::ResetGameStatics(); }

  void SetDeviceLanguage(const char* name) { system->language = name; }

  Engine::Testing::EngineTestWorld world;
  std::shared_ptr<Engine::FakeSystemInfo> system;
};

}  // namespace SocialTest
