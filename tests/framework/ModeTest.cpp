// Modes: finding the mode data by index, and the shared end of a game (events in order, the sound).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "framework/BaseModeData.h"
#include "framework/FrameworkMode.h"
#include "framework/GameFinish.h"
#include "tests/framework/FrameworkTestWorld.h"

namespace FrameworkTest {
namespace {

using Framework::BaseModeData;
using Framework::FrameworkMode;
using Framework::GameFinish;
using Toolkit::EventHandler;
using Toolkit::Events;

/// A mode that ends the game when told to and counts the match starts it hears.
class TestMode : public FrameworkMode {
  ENGINE_TYPE(TestMode)
 public:
  // Gives the tests a way to trigger the ending that the base class shares between modes.
  void End(GameFinish type) { OnGameEnd(type); }
  int started = 0;

 protected:
  // Reached through the event bus: executing OnMatchStarted calls it as long as the component
  // exists.
  void OnMatchStarted() override { ++started; }
};

class ModeTest : public FrameworkFixture {};

TEST_F(ModeTest, LoadModeFindsTheFirstDataWithTheIndex) {
  std::shared_ptr<BaseModeData> mode = BaseModeData::LoadMode(0);
  ASSERT_NE(mode, nullptr);
  // LoadMode returns the base type, and the bot count is read through the derived one.
  auto* framework = dynamic_cast<Framework::FrameworkModeData*>(mode.get());
  ASSERT_NE(framework, nullptr);
  EXPECT_EQ(framework->BotCount(), 5);
  ASSERT_NE(mode->ModePrefab(), nullptr);

  // TwinA and TwinB both say 9: the loader yields them in path order.
  std::shared_ptr<BaseModeData> twin = BaseModeData::LoadMode(9);
  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(twin->name(), "TwinA");
  // The twin comes back as its own data type, not as a plain base object.
  EXPECT_NE(dynamic_cast<Framework::LiftModeData*>(twin.get()), nullptr);

  // No data carries this index, and the result is null, not some default mode, so callers have to
  // check it.
  EXPECT_EQ(BaseModeData::LoadMode(200), nullptr);
}

TEST_F(ModeTest, ModeDataDefaultsToFiveBots) {
  // Built directly without an asset, so the five comes from the classes themselves.
  EXPECT_EQ(Framework::FrameworkModeData().BotCount(), 5);
  EXPECT_EQ(Framework::LiftModeData().BotCount(), 5);
}

TEST_F(ModeTest, EndingPublishesTheOutcomeThenThePauseAndPlaysItsSound) {
  struct Case {
    GameFinish type;
    const char* clip;
  };
  for (const Case& c : {Case{GameFinish::Lose, "Lose"}, Case{GameFinish::Win, "Win"}}) {
    // Drops the subscriptions and recorded sounds of the previous case, so the counts below start
    // at zero. It also sets the asset root back to the fixtures, which is why UseGameAssets has to
    // follow it.
    RestartWorld();
    UseGameAssets();  // the game's FrameworkData with its generated win and loss sounds
    std::vector<std::string> order;
    // Starts as Win, so the Lose case passes only if the event really delivers its value. In the
    // Win case the recorded order proves that the event came.
    GameFinish published = GameFinish::Win;
    EventHandler::Subscribe(Events::OnGameFinished, Engine::Delegate<void(GameFinish)>::Lambda(nullptr, [&](GameFinish t) {
                              order.push_back("OnGameFinished");
                              published = t;
                            }));
    EventHandler::Subscribe(Events::OnMatchPaused, Engine::Delegate<void(bool)>::Lambda(nullptr, [&](bool paused) {
                              order.push_back(paused ? "OnMatchPaused(true)" : "OnMatchPaused(false)");
                            }));
    Engine::SceneManager::CreateScene("Test");
    Engine::SceneObject* object = Engine::SceneObject::Create("Mode");
    auto* source = object->AddComponent<Engine::AudioSource>();
    // Keeps the source from playing on its own, so the only sound to count is the one for the
    // ending.
    source->m_PlayOnAwake = false;
    auto* mode = object->AddComponent<TestMode>();
    mode->m_FinishAudioSource = source;
    EXPECT_FALSE(mode->IsFinished());

    mode->End(c.type);
    // Both events are raised inside End, so the order is complete before any frame is stepped.
    EXPECT_EQ(order, (std::vector<std::string>{"OnGameFinished", "OnMatchPaused(true)"}));
    EXPECT_EQ(published, c.type);
    EXPECT_TRUE(mode->IsFinished());
    world.Step();
    EXPECT_EQ(Sounds().Count(Engine::NullAudioBackend::Kind::OneShot, c.clip), 1) << c.clip;
    // Counting without a clip name also rules out a second sound of another name.
    EXPECT_EQ(Sounds().Count(Engine::NullAudioBackend::Kind::OneShot), 1);
  }
}

TEST_F(ModeTest, TheModeHearsTheMatchStartUntilItIsDestroyed) {
  Engine::SceneManager::CreateScene("Test");
  Engine::SceneObject* object = Engine::SceneObject::Create("Mode");
  auto* mode = object->AddComponent<TestMode>();
  // No frame has been stepped yet, so the mode must already be subscribed once it has been added.
  EventHandler::Execute(Events::OnMatchStarted);
  EXPECT_EQ(mode->started, 1);
  // Destroys within the call, so the next event finds no subscriber. From here on the mode pointer
  // must not be used.
  Engine::DestroyImmediate(object);
  EventHandler::Execute(Events::OnMatchStarted);
  // The counter went with the mode, so the bus is asked instead. Removing the last subscriber
  // leaves no list at all, hence null and not an empty list.
  EXPECT_EQ(EventHandler::GetActionsByName(Events::OnMatchStarted), nullptr);
}

TEST_F(ModeTest, InitializeKeepsTheData) {
  Engine::SceneManager::CreateScene("Test");
  auto data = BaseModeData::LoadMode(0);
  auto* mode = Engine::SceneObject::Create("Mode")->AddComponent<Framework::DefaultMode>();
  EXPECT_EQ(mode->Data(), nullptr);
  mode->Initialize(data);
  // The mode holds the very object it was given, not a copy.
  EXPECT_EQ(mode->Data(), data.get());
}

}  // namespace
}  // namespace FrameworkTest
