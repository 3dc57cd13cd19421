#pragma once
// A headless game world for the monetization tests: every game type registered, the game's assets,
// fresh fakes of every platform service (ads, attribution, revenue bridge, reachability, URL opener,
// share sheet), and all static game state reset before and after.
//
//   MonetizationFixture: auto* m = CreateManager(); Step(); fakes.adMediation->FinishInitialization();
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetIO.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/platform/Platform.h"
#include "engine/settings/StoredSettings.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"
#include "monetization/MonetizationManager.h"
#include "tests/support/EngineTestWorld.h"
#include "tests/support/GameTestSupport.h"

namespace MonetizationTest {

/// Frames of 1/64 s keep game time exact in binary: "after 2 s" is exactly 128 frames.
inline constexpr float kFrameStep = 1.0f / 64.0f;

class MonetizationFixture : public ::testing::Test {
 protected:
  MonetizationFixture() : world(Options()) {
    Lift::Testing::ResetGameStatics(Lift::Testing::StoredSettingsReset::Delete);
    Lift::Testing::RegisterGameTypes();
    Engine::Application::AddSystem(std::make_shared<Engine::TweenSystem>());
    Engine::Application::AddSystem(std::make_shared<Engine::AudioSystem>());
    Engine::Application::AddSystem(std::make_shared<Engine::UiSystem>());
    Engine::AssetIO::SetRoot(Lift::Testing::GameAssetsRoot());
    fakes = Engine::Platform::InstallFakes();
  }
  ~MonetizationFixture() override {
    Engine::Testing::EngineTestWorld::ResetEngine();
    Lift::Testing::ResetGameStatics(Lift::Testing::StoredSettingsReset::Keep);
    Engine::StoredSettings::Close();
    Engine::StoredSettings::DeleteAll();
  }
  static Engine::Testing::EngineTestWorld::Options Options() {
    Engine::Testing::EngineTestWorld::Options o;
    o.frameStep = kFrameStep;
    return o;
  }

  /// The game's authored manager (Templates/Monetization/Monetization: manager, countdown overlay and
  /// connectivity popup), awake but not started.
  Monetization::MonetizationManager* CreateManager(float timeAds = 3) {
    auto copy = Engine::Resources::Load<Engine::Template>("Templates/Monetization/Monetization");
    Engine::SceneObject* root = copy ? copy->Instantiate() : nullptr;
    auto* manager = root ? root->GetComponent<Monetization::MonetizationManager>() : nullptr;
    if (manager) manager->_timeAds = timeAds;
    return manager;
  }
  /// Creates and starts the manager and answers the SDK's start: the first interstitial is being loaded.
  Monetization::MonetizationManager* StartedManager(float timeAds = 3) {
    auto* manager = CreateManager(timeAds);
    world.Step();
    fakes.adMediation->FinishInitialization();
    return manager;
  }
  /// A new run of the game: a fresh engine, statics and fakes.
  void Restart() {
    Engine::Testing::EngineTestWorld::ResetEngine();
    Lift::Testing::ResetGameStatics(Lift::Testing::StoredSettingsReset::Delete);
    Engine::ApplicationOptions app;
    app.headless = true;
    app.virtualFrameStep = kFrameStep;
    Engine::Application::Initialize(app);
    Lift::Testing::RegisterGameTypes();
    Engine::Application::AddSystem(std::make_shared<Engine::TweenSystem>());
    Engine::Application::AddSystem(std::make_shared<Engine::UiSystem>());
    fakes = Engine::Platform::InstallFakes();
  }
  /// Frames until the pre-ad countdown is over; false if it ran past 30 s.
  bool StepUntilCountdownEnds(Monetization::MonetizationManager* m) {
    for (int i = 0; i < 30 * 64 && m->IsCountingDown(); ++i) Step();
    return !m->IsCountingDown();
  }
  void Step(int frames = 1) { world.Step(frames); }
  void StepSeconds(float seconds) { world.StepSeconds(seconds); }
  void SetOnline(bool online) {
    fakes.reachability->reachability =
        online ? Engine::NetworkReachability::ReachableViaLocalAreaNetwork : Engine::NetworkReachability::NotReachable;
  }

  Engine::Testing::EngineTestWorld world;
  Engine::Platform::Fakes fakes;
};

}  // namespace MonetizationTest
