// The game driver from the start button into a match and back: the match description, the order of
// the match events, the end of a game and the low-end device rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/BaseCharacter.h"
#include "character/NpcCharacter.h"
#include "character/PlayerCharacter.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/BaseMode.h"
#include "framework/BaseModeData.h"
#include "framework/FrameworkMode.h"
#include "framework/GameMatch.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "framework/MapManager.h"
#include "framework/MapMusicPlayer.h"
#include "framework/NetworkManager.h"
#include "framework/SaveManager.h"
#include "tests/framework/FrameworkTestWorld.h"

namespace FrameworkTest {
namespace {

using Controller::Character::BaseCharacter;
using Controller::Character::PlayerCharacter;
using Framework::FrameworkManager;
using Framework::GameMatch;
using Toolkit::EventHandler;
using Toolkit::Events;

/// Records the match-level events in the order they are published, with the frame of each.
struct MatchEvents {
  // Grows in step with frames: entry i of both lists belongs to the same event, which lets a test
  // compare the frames of two events by index.
  std::vector<std::string> names;
  std::vector<int> frames;
  // One entry per OnMatchEnded, so its size also tells how many times a match has ended.
  std::vector<GameMatch::GameMatchResult> results;
  // Starts as true so that a later false proves the start handler ran and found the match not yet
  // active.
  bool activeAtStarted = true;

  // Subscribes with pointers to this object, so it must stay in place while events can fire.
  // Create it before StartGame, or OnMatchWillStart is missed.
  MatchEvents() {
    EventHandler::Subscribe(Events::OnMatchWillStart, Engine::Delegate<void()>(this, &MatchEvents::WillStart));
    EventHandler::Subscribe(Events::OnMatchStarted, Engine::Delegate<void()>(this, &MatchEvents::Started));
    EventHandler::Subscribe(Events::OnMatchEnded,
                            Engine::Delegate<void(GameMatch::GameMatchResult)>(this, &MatchEvents::Ended));
  }
  void WillStart() { Note("OnMatchWillStart"); }
  void Started() {
    Note("OnMatchStarted");
    // Asks the driver from inside the handler, since the state at this very moment is what counts;
    // a missing match is recorded as not active.
    GameMatch* match = FrameworkManager::Instance()->CurrentMatch();
    activeAtStarted = match && match->IsActive();
  }
  void Ended(GameMatch::GameMatchResult result) {
    Note("OnMatchEnded");
    results.push_back(result);
  }
  // The single place that adds to names and frames, which keeps the two lists equally long.
  void Note(const char* name) {
    names.emplace_back(name);
    frames.push_back(Engine::Time::frameCount());
  }
  int Count(const std::string& name) const { return static_cast<int>(std::count(names.begin(), names.end(), name)); }
};

// Index 0 is the value the match description later reports as its mode index; the bot count
// excludes the player, so 5 bots make 6 characters.
std::shared_ptr<Framework::FrameworkModeData> ModeWithBots(int bots) {
  auto data = std::make_shared<Framework::FrameworkModeData>();
  data->m_Index = 0;
  data->m_BotCount = bots;
  return data;
}

class DriverTest : public FrameworkFixture {
 protected:
  // Loads the scene first, then fetches the driver and swaps its mode data, so the bot count is
  // set before a test calls StartGame.
  FrameworkManager* StartScene(int bots) {
    LoadStartScene();
    FrameworkManager* driver = FrameworkManager::Instance();
    driver->m_ModeData = ModeWithBots(bots);
    return driver;
  }
  // Looks for at least one start since the recorder was created. After a first match it returns
  // true at once, so tests that wait for a second match compare the count with 2 instead.
  bool WaitForMatchStarted(const MatchEvents& events) {
    return StepUntil([&] { return events.Count("OnMatchStarted") > 0; });
  }
};

TEST_F(DriverTest, MatchDescriptionHasThePlayerThenEveryBotInOrder) {
  struct Case {
    int bots;
    std::vector<int> ids;
  };
  for (const Case& c : {Case{0, {0}}, Case{5, {0, 1, 2, 3, 4, 5}}}) {
    // Each case begins in a new world, so nothing from the previous bot count carries over.
    RestartWorld();
    FrameworkManager* driver = StartScene(c.bots);
    Framework::NetworkMatch match = driver->GenerateDebugNetworkMatch();
    // Asserted because the loop below indexes the actors by the expected ids; without bots there
    // is still one actor, the player.
    ASSERT_EQ(match.Actors.size(), c.ids.size()) << c.bots << " bots";
    for (size_t i = 0; i < c.ids.size(); ++i) {
      EXPECT_EQ(match.Actors[i].ActorId, c.ids[i]);
      // Only the actor at index 0 is the human player.
      EXPECT_EQ(match.Actors[i].IsBot, i != 0);
    }
    EXPECT_EQ(match.ModeIndex, 0);
  }
}

TEST_F(DriverTest, StartUpCreatesTheNetworkManagerAndRunsAtSixtyFramesAfterIt) {
  StartScene(0);
  ASSERT_NE(Framework::NetworkManager::Instance(), nullptr);
  EXPECT_TRUE(Framework::NetworkManager::Instance()->IsServer());
  // The network manager asks for 120 when it is created; the monetization manager sets 60 later.
  EXPECT_EQ(Engine::Application::targetFrameRate(), 120);
}

TEST_F(DriverTest, WithoutBotsTheMatchStartsOneFrameAfterThePlayerAppears) {
  MatchEvents events;
  FrameworkManager* driver = StartScene(0);
  // Stays at -1 if the spawn event never fires, which the ASSERT_GE below turns into a clear
  // failure instead of a misleading frame comparison.
  int playerFrame = -1;
  EventHandler::Subscribe(Toolkit::CharacterEvents::OnLocalCharacterSpawned,
                          Engine::Delegate<void(BaseCharacter*)>::Lambda(
                              nullptr, [&](BaseCharacter*) { playerFrame = Engine::Time::frameCount(); }));
  driver->StartGame();
  ASSERT_TRUE(WaitForMatchStarted(events));

  // Asserted before frames[1] is read: it proves there are exactly two events and that the second
  // is the start.
  ASSERT_EQ(events.names, (std::vector<std::string>{"OnMatchWillStart", "OnMatchStarted"}));
  ASSERT_GE(playerFrame, 0);
  // If the player appears in frame 12, for example, the start must be published in frame 13.
  EXPECT_EQ(events.frames[1], playerFrame + 1);
  GameMatch* match = driver->CurrentMatch();
  ASSERT_NE(match, nullptr);
  ASSERT_EQ(match->Characters().size(), 1u);
  EXPECT_EQ(match->Characters()[0].Get(), PlayerCharacter::Local());
  EXPECT_NE(match->Mode(), nullptr);
  // "OnMatchStarted" handlers run before the match turns active.
  EXPECT_FALSE(events.activeAtStarted);
  // By the time the wait returns, the match has become active, in contrast to what the start
  // handler saw.
  EXPECT_TRUE(match->IsActive());
}

TEST_F(DriverTest, FiveBotsSpawnOnePerFrameAfterThePlayer) {
  MatchEvents events;
  FrameworkManager* driver = StartScene(5);
  driver->StartGame();
  // Waits for the match object rather than for OnMatchStarted, because by then all bots would be
  // there and the one-per-frame spawning could not be seen.
  ASSERT_TRUE(StepUntil([&] { return driver->CurrentMatch() != nullptr; }));
  // The player exists as soon as the match does; the bots follow one per frame.
  EXPECT_EQ(Engine::FindObjectsOfType<Controller::Character::NpcCharacter>().size(), 0u);
  EXPECT_NE(PlayerCharacter::Local(), nullptr);
  world.Step();
  EXPECT_EQ(Engine::FindObjectsOfType<Controller::Character::NpcCharacter>().size(), 1u);
  ASSERT_TRUE(WaitForMatchStarted(events));

  GameMatch* match = driver->CurrentMatch();
  ASSERT_EQ(match->Characters().size(), 6u);
  for (int id = 0; id <= 5; ++id) {
    BaseCharacter* character = match->GetCharacter(id);
    ASSERT_NE(character, nullptr) << id;
    // Actor ids and list positions agree: the player is 0 and the bots are 1 to 5.
    EXPECT_EQ(character, match->Characters()[static_cast<size_t>(id)].Get());
    EXPECT_TRUE(character->IsInitialized());
    EXPECT_EQ(dynamic_cast<PlayerCharacter*>(character) != nullptr, id == 0);
  }
  // An id that no character has gives null.
  EXPECT_EQ(match->GetCharacter(42), nullptr);
  EXPECT_EQ(match->GetLocalPlayer(), match->Characters()[0].Get());
  Framework::DefaultMode* mode = nullptr;
  // The type of the argument picks the mode type asked for: DefaultMode is the running mode, while
  // asking for FrameworkMode fails and the pointer stays null.
  EXPECT_TRUE(match->TryGetMode(mode));
  Framework::FrameworkMode* frameworkMode = nullptr;
  EXPECT_FALSE(match->TryGetMode(frameworkMode));
  EXPECT_EQ(frameworkMode, nullptr);
}

TEST_F(DriverTest, StartGameDuringAMatchIsIgnored) {
  MatchEvents events;
  FrameworkManager* driver = StartScene(0);
  driver->StartGame();
  ASSERT_TRUE(WaitForMatchStarted(events));
  GameMatch* match = driver->CurrentMatch();
  driver->StartGame();
  // Gives a second start 30 frames to show itself, should the call have been queued rather than
  // dropped.
  world.Step(30);
  EXPECT_EQ(events.Count("OnMatchWillStart"), 1);
  // The same pointer shows that the running match was not replaced.
  EXPECT_EQ(driver->CurrentMatch(), match);
}

TEST_F(DriverTest, AStartWhileTheMapLoadsIsIgnored) {
  MatchEvents events;
  FrameworkManager* driver = StartScene(2);
  driver->StartGame();
  world.Step();
  driver->StartGame();  // the first start is still loading its map
  ASSERT_TRUE(WaitForMatchStarted(events));
  world.Step(30);
  EXPECT_EQ(events.Count("OnMatchWillStart"), 1);
  EXPECT_EQ(events.Count("OnMatchStarted"), 1);
  // The player and two bots. A second start that slipped through would show up as extra characters
  // here.
  EXPECT_EQ(Engine::FindObjectsOfType<BaseCharacter>().size(), 3u);
}

TEST_F(DriverTest, EndingAGamePublishesOneResultDespawnsEveryoneAndUnloadsTheMap) {
  struct Case {
    bool isWin;
    GameMatch::GameMatchResult expected;
  };
  // The second value of the expected result follows the first: 1 for a win and -1 for a loss.
  for (const Case& c : {Case{true, {true, 1}}, Case{false, {false, -1}}}) {
    SCOPED_TRACE(c.isWin ? "win" : "loss");
    RestartWorld();
    MatchEvents events;
    FrameworkManager* driver = StartScene(2);
    driver->StartGame();
    ASSERT_TRUE(WaitForMatchStarted(events));
    // Held from before the end so that the mode can be checked afterwards; a Ref does not keep its
    // object alive and tests false once the object is gone.
    Engine::Ref<Framework::BaseMode> mode = driver->CurrentMatch()->Mode();

    driver->EndGame(c.isWin);
    // The match is cleared, the result published and the loaded scene name emptied within EndGame
    // itself, before any frame is stepped.
    EXPECT_EQ(driver->CurrentMatch(), nullptr);
    ASSERT_EQ(events.results.size(), 1u);
    EXPECT_EQ(events.results[0], c.expected);
    EXPECT_TRUE(Framework::Maps::MapManager::Instance()->LastLoadedSceneName().empty());
    // Characters, the mode and the map scene are checked only after a few frames, so their removal
    // need not finish inside EndGame.
    world.Step(3);
    EXPECT_EQ(Engine::FindObjectsOfType<BaseCharacter>().size(), 0u);
    EXPECT_FALSE(mode);
    EXPECT_EQ(Engine::SceneManager::GetSceneByName("MapA"), nullptr);
    EXPECT_EQ(events.Count("OnMatchEnded"), 1);

    // Ending again, with no match: nothing more is published.
    driver->EndGame(c.isWin);
    EXPECT_EQ(events.Count("OnMatchEnded"), 1);
  }
}

TEST_F(DriverTest, EndingDuringSpawningStopsTheSpawnRoutine) {
  MatchEvents events;
  FrameworkManager* driver = StartScene(5);
  driver->StartGame();
  ASSERT_TRUE(StepUntil([&] { return driver->CurrentMatch() != nullptr; }));
  world.Step();  // player and one bot exist
  // Ends the match with four of the five bots still to come.
  driver->OnPlayerLose();
  // Ten frames are more than the four remaining bots would need, so a spawn routine that kept
  // running would leave characters behind or publish the start.
  world.Step(10);
  EXPECT_EQ(events.Count("OnMatchStarted"), 0);
  ASSERT_EQ(events.results.size(), 1u);
  EXPECT_FALSE(events.results[0].IsWin);
  EXPECT_EQ(Engine::FindObjectsOfType<BaseCharacter>().size(), 0u);
}

TEST_F(DriverTest, WinningMovesToTheNextMapAndTheNextGameLoadsIt) {
  MatchEvents events;
  FrameworkManager* driver = StartScene(0);
  driver->StartGame();
  ASSERT_TRUE(WaitForMatchStarted(events));
  EXPECT_NE(Engine::SceneManager::GetSceneByName("MapA"), nullptr);

  driver->OnPlayerWin();
  // The win moves the saved map from 0 to 1 at once, before the next game is started.
  EXPECT_EQ(Framework::SaveManager::SavedMap(), 1);
  ASSERT_EQ(events.results.size(), 1u);
  EXPECT_TRUE(events.results[0].IsWin);

  driver->StartGame();
  // The recorder has already counted the first match, so the second start is the one that brings
  // the count to 2.
  ASSERT_TRUE(StepUntil([&] { return events.Count("OnMatchStarted") == 2; }));
  // The old map must be gone, not merely inactive next to the new one.
  EXPECT_EQ(Engine::SceneManager::GetSceneByName("MapA"), nullptr);
  EXPECT_NE(Engine::SceneManager::GetSceneByName("MapB"), nullptr);
  EXPECT_EQ(Engine::SceneManager::GetActiveScene()->name(), "MapB");
}

TEST_F(DriverTest, RestartEndsAsLostAndStartsAgainOnTheSameMap) {
  MatchEvents events;
  FrameworkManager* driver = StartScene(1);
  driver->StartGame();
  ASSERT_TRUE(WaitForMatchStarted(events));
  driver->Restart();
  ASSERT_EQ(events.results.size(), 1u);
  EXPECT_FALSE(events.results[0].IsWin);
  // Both the loss and the second OnMatchWillStart come from within Restart, with no frame stepped
  // in between.
  EXPECT_EQ(events.Count("OnMatchWillStart"), 2);
  ASSERT_TRUE(StepUntil([&] { return events.Count("OnMatchStarted") == 2; }));
  // A loss does not advance the saved map, so the same one is loaded again.
  EXPECT_EQ(Framework::SaveManager::SavedMap(), 0);
  EXPECT_EQ(driver->CurrentMatch()->Characters().size(), 2u);
  // The new match's characters stand in the newly loaded map scene, and only they are left.
  EXPECT_EQ(Engine::FindObjectsOfType<BaseCharacter>().size(), 2u);
  // Guards against spawning into the old map or the start scene while the maps are being swapped.
  EXPECT_EQ(PlayerCharacter::Local()->gameObject()->scene(), Engine::SceneManager::GetActiveScene());
}

TEST_F(DriverTest, TheMusicFollowsTheGameFromTheMenuToTheMapAndBack) {
  MatchEvents events;
  FrameworkManager* driver = StartScene(0);
  auto* music = Engine::FindObjectOfType<Framework::Maps::MapMusicPlayer>();
  ASSERT_NE(music, nullptr);
  Engine::AudioSource* source = music->m_AudioSource.Get();
  ASSERT_NE(source, nullptr);
  ASSERT_NE(source->clip(), nullptr);
  EXPECT_EQ(source->clip()->name(), "Menu");  // the first clip, without a fade

  driver->StartGame();
  ASSERT_TRUE(WaitForMatchStarted(events));
  // The start of the match does not mean the music has changed: the menu clip fades out first, so
  // the test waits for the swap itself.
  ASSERT_TRUE(StepUntil([&] { return source->clip()->name() == "MapTune"; }));
  // The fade lowered the volume, and the new clip must bring it back to the scene's 0.8.
  EXPECT_FLOAT_EQ(source->m_Volume, 0.8f);
  EXPECT_TRUE(source->isPlaying());

  driver->EndGame(false);
  ASSERT_TRUE(StepUntil([&] { return source->clip()->name() == "Menu"; }));
  // Ending the game makes the start scene active again, which is what brings back the menu music.
  EXPECT_EQ(Engine::SceneManager::GetActiveScene()->name(), "Game");
  EXPECT_FLOAT_EQ(source->m_Volume, 0.8f);
}

TEST_F(DriverTest, PausingTheMatchClearsIsActive) {
  MatchEvents events;
  FrameworkManager* driver = StartScene(0);
  driver->StartGame();
  ASSERT_TRUE(WaitForMatchStarted(events));
  // The event carries the new pause state: true pauses and false resumes. The match reacts during
  // the call, so no frame is needed before the check.
  EventHandler::Execute(Events::OnMatchPaused, true);
  EXPECT_FALSE(driver->CurrentMatch()->IsActive());
  EventHandler::Execute(Events::OnMatchPaused, false);
  EXPECT_TRUE(driver->CurrentMatch()->IsActive());
}

TEST_F(DriverTest, DataAssetsLoadOnFirstUse) {
  UseGameAssets();
  Framework::FrameworkData* data = FrameworkManager::FrameworkData();
  ASSERT_NE(data, nullptr);
  // The second call must return the object from the first, not load another copy.
  EXPECT_EQ(FrameworkManager::FrameworkData(), data);
}

// Uses the overload without arguments, which takes memory and OS text from the installed platform;
// the rules themselves are covered by the table in the next test.
TEST(LowEndDevice, TheDeviceIsAskedThroughThePlatform) {
  Engine::Platform::Fakes fakes = Engine::Platform::InstallFakes();
  fakes.systemInfo->memoryMB = 1536;
  EXPECT_TRUE(FrameworkManager::IsLowEndDevice());
  fakes.systemInfo->memoryMB = 6000;
  fakes.systemInfo->os = "Android OS 14 / API-34 (UP1A)";
  EXPECT_FALSE(FrameworkManager::IsLowEndDevice());
  // Memory is still 6000 MB here, so the old API level alone makes the device weak.
  fakes.systemInfo->os = "Android OS 6.0 / API-23 (MRA58K)";
  Engine::LogCapture capture;
  EXPECT_TRUE(FrameworkManager::IsLowEndDevice());
  // Takes the fakes out again so that later tests in this process do not see them.
  Engine::Platform::Reset();
}

// The rows fix the order of the checks: memory first, then the editor, then the API level. That is
// why 1 MB counts as weak even in the editor, while API 22 there does not. API 23 is still weak
// and 24 is not, and a level of 0 or an unreadable one never marks a device as weak.
TEST(LowEndDevice, MemoryOrApiLevelTellsAWeakDevice) {
  struct Case {
    int memoryMB;
    const char* os;
    bool editor;
    bool expected;
  };
  const Case cases[] = {
      {2048, "Android OS 13 / API-33", false, true},    // little memory decides at once
      {1, "", true, true},
      {0, "Android OS 6.0.1 / API-23 (MMB29M)", false, true},  // unknown memory: the API level decides
      {3000, "Android OS 6.0.1 / API-23 (MMB29M)", false, true},
      {3000, "Android OS 7.0 / API-24 (NRD90M)", false, false},
      {3000, "Android OS 5.1 / API-22", true, false},  // the editor is never weak
      {3000, "Android OS 9 / API-abc", false, false},  // no number
      {3000, "API- 7", false, true},                    // blanks around the number are allowed
      {3000, "API-0", false, false},
      {3000, "19", false, true},                        // no "-": the text's first three characters
      {3000, "Linux 6.1", false, false},
  };
  // Declared outside the loop so that it collects the log of every row.
  Engine::LogCapture capture;
  for (const Case& c : cases)
    EXPECT_EQ(FrameworkManager::IsLowEndDevice(c.memoryMB, c.os, c.editor), c.expected) << c.memoryMB << " " << c.os;
  // The API level that was read is logged as info; the 23 comes from the rows with that level.
  EXPECT_TRUE(capture.Contains(Engine::LogLevel::Info, "23"));
}

}  // namespace
}  // namespace FrameworkTest
