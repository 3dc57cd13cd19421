// Sound utilities and music: clip sets, the audio manager's one-shots, the music that follows the
// active scene with its fade, and the scrolling texture offset.
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "framework/AudioClipSet.h"
#include "framework/AudioManager.h"
#include "framework/FrameworkData.h"
#include "framework/MapData.h"
#include "framework/MapManager.h"
#include "framework/MapMusicPlayer.h"
#include "framework/UvScrollingAnimation.h"
#include "tests/framework/FrameworkTestWorld.h"

namespace FrameworkTest {
namespace {

using Engine::NullAudioBackend;
using Framework::AudioClipSet;

// Makes a silent mono clip at 1000 samples per second, so the sample count sets the length: 0.5 s
// gives 500 zero samples, 30 s gives 30000.
std::shared_ptr<Engine::AudioClip> Clip(const std::string& name, float seconds = 0.5f) {
  return Engine::AudioClip::Create(name, 1, 1000, std::vector<int16_t>(static_cast<size_t>(seconds * 1000), 0));
}

class AudioTest : public FrameworkFixture {};

TEST_F(AudioTest, ARandomClipComesFromTheSetAndAnEmptySetHasNone) {
  AudioClipSet empty;
  EXPECT_EQ(empty.GetRandomClip(), nullptr);
  AudioClipSet set;
  set.clips = {Clip("a"), Clip("b"), Clip("c")};
  std::set<std::string> seen;
  // With three clips and even odds, the chance that 200 draws miss one of them is practically nil,
  // so the check does not depend on the random seed.
  for (int i = 0; i < 200; ++i) seen.insert(set.GetRandomClip()->name());
  EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));
}

// The null audio backend records each sound as an event with its kind, clip name and source id, so
// the test can tell which source was used without any real output.
TEST_F(AudioTest, TheManagerPlaysOneShotsOnAGivenSourceOrOnItsOwn) {
  Engine::SceneManager::CreateScene("Game");
  Framework::AudioManager* audio = Framework::AudioManager::Instance();
  ASSERT_NE(audio, nullptr);
  AudioClipSet set;
  set.clips = {Clip("hit")};

  // Its own source is added on first use, and takes the volume asked for.
  EXPECT_EQ(audio->GetComponent<Engine::AudioSource>(), nullptr);
  // This overload names no source, so the manager falls back to its own and creates it if needed;
  // the check just above proves that it did not exist before.
  audio->PlayAudioClipSet(&set, 0.4f);
  auto* own = audio->GetComponent<Engine::AudioSource>();
  ASSERT_NE(own, nullptr);
  EXPECT_FLOAT_EQ(own->m_Volume, 0.4f);
  const NullAudioBackend::Event* played = Sounds().Last(NullAudioBackend::Kind::OneShot, "hit");
  ASSERT_NE(played, nullptr);
  EXPECT_EQ(played->source, own->GetInstanceID());

  auto* other = Engine::SceneObject::Create("Speaker")->AddComponent<Engine::AudioSource>();
  audio->PlayAudioClipSet(other, &set);
  EXPECT_EQ(Sounds().Last(NullAudioBackend::Kind::OneShot, "hit")->source, other->GetInstanceID());

  // Nothing to play with: nothing happens.
  audio->PlayAudioClipSet(nullptr, &set);
  audio->PlayAudioClipSet(other, nullptr);
  AudioClipSet empty;
  audio->PlayAudioClipSet(other, &empty);
  // One shot came from the manager's own source and one from the speaker; the three calls with a
  // null source, a null set and an empty set added none.
  EXPECT_EQ(Sounds().Count(NullAudioBackend::Kind::OneShot), 2);

  audio->Stop();
  // Stop acts on the manager's own source, even though the speaker was the last one to play.
  EXPECT_EQ(Sounds().Last(NullAudioBackend::Kind::Stop)->source, own->GetInstanceID());
}

class MusicTest : public FrameworkFixture {
 protected:
  // Call this first in each test: source and player stay null until it has run.
  void SetUpPlayer() {
    Engine::SceneManager::CreateScene("Game");
    // A map manager whose current map has its own music.
    auto mapData = std::make_shared<Framework::Maps::MapData>();
    // Tests that want the map music activate a scene of this same name.
    mapData->m_SceneName = "MapA";
    mapData->m_MapMusic = Clip("map", 30);
    Framework::Maps::MapManager::Instance()->SetMap(mapData);

    Engine::SceneObject* object = Engine::SceneObject::Create("Music");
    // The object stays inactive while it is put together, so the player first wakes at
    // SetActive(true), when its source, volume and menu clip are all in place. Woken earlier, it
    // could not pick up 0.6 as its initial volume.
    object->SetActive(false);
    source = object->AddComponent<Engine::AudioSource>();
    source->m_Volume = 0.6f;
    source->m_Loop = true;
    // Keeps the source silent until the player gives it a clip.
    source->m_PlayOnAwake = false;
    player = object->AddComponent<Framework::Maps::MapMusicPlayer>();
    player->m_AudioSource = source;
    player->m_MenuMusic = Clip("menu", 30);
    object->SetActive(true);
  }
  Engine::AudioSource* source = nullptr;
  Framework::Maps::MapMusicPlayer* player = nullptr;
};

TEST_F(MusicTest, TheFirstClipStartsAtOnceAndAChangeFadesOutFirst) {
  SetUpPlayer();
  EXPECT_FLOAT_EQ(player->m_InitialVolume, 0.6f);
  // The player has moved out of the scene it was created in, so it outlives that scene and can
  // react to later scene changes.
  EXPECT_EQ(player->gameObject()->scene(), Engine::SceneManager::PersistentScene());

  // A map scene becomes active: its music starts without a fade.
  Engine::Scene* map = Engine::SceneManager::CreateScene("MapA");
  Engine::SceneManager::SetActiveScene(map);
  // No frame is stepped between activating the scene and these checks, so the first clip has to
  // start within the scene change itself.
  ASSERT_NE(source->clip(), nullptr);
  EXPECT_EQ(source->clip()->name(), "map");
  EXPECT_TRUE(source->isPlaying());
  world.Step(30);
  source->m_Volume = 0.3f;  // a running clip may sit at any volume; the next one starts at the initial one

  // Back to the start scene: the map music fades out over 0.75 s, then the menu music starts.
  Engine::SceneManager::SetActiveScene(Engine::SceneManager::GetSceneByName("Game"));
  // The scene has changed but the clip has not: the swap waits for the end of the fade.
  EXPECT_EQ(source->clip()->name(), "map");
  // At 0.4 s of the 0.75 s fade the volume must lie strictly between silence and the 0.3 it
  // started from.
  world.StepSeconds(0.4f);
  EXPECT_EQ(source->clip()->name(), "map");
  EXPECT_GT(source->m_Volume, 0.0f);
  EXPECT_LT(source->m_Volume, 0.3f);
  // This brings the total to 0.8 s, just past the end of the fade, so the swap must have happened.
  world.StepSeconds(0.4f);
  EXPECT_EQ(source->clip()->name(), "menu");
  EXPECT_FLOAT_EQ(source->m_Volume, 0.6f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(Sounds().Last(NullAudioBackend::Kind::Play)->clip, "menu");
}

TEST_F(MusicTest, WithoutMapDataAMapSceneChangesNothing) {
  SetUpPlayer();
  // Takes away the map data that SetUpPlayer installed, so the newly active scene has no music to
  // offer and the source never receives a clip.
  Framework::Maps::MapManager::Instance()->SetMap(nullptr);
  Engine::SceneManager::SetActiveScene(Engine::SceneManager::CreateScene("Elsewhere"));
  EXPECT_EQ(source->clip(), nullptr);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(MusicTest, ANullClipStopsTheMusic) {
  SetUpPlayer();
  player->SetClip(Clip("song", 10));
  EXPECT_TRUE(source->isPlaying());
  player->SetClip(nullptr);
  // Checked without stepping a frame: a null clip takes effect at once, with no fade.
  EXPECT_EQ(source->clip(), nullptr);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, TheTextureOffsetScrollsByItsSpeedEveryFrame) {
  Engine::SceneManager::CreateScene("Test");
  auto* scroll = Engine::SceneObject::Create("Belt")->AddComponent<Framework::Maps::UvScrollingAnimation>();
  scroll->UvSpeed = {0.25f, -0.5f};
  world.Step(4);
  EXPECT_FLOAT_EQ(scroll->MainTextureOffset().x, 1.0f);
  // Four frames at -0.5 each give -2.0, so the offset keeps adding up and is not wrapped into the
  // range 0 to 1.
  EXPECT_FLOAT_EQ(scroll->MainTextureOffset().y, -2.0f);
  world.StepBy(0.5f);  // a long frame is still one step
  // The 0.5 s frame adds the plain 0.25 to the earlier 1.0; the speed is per frame and is not
  // scaled by elapsed time.
  EXPECT_FLOAT_EQ(scroll->MainTextureOffset().x, 1.25f);
}

TEST_F(AudioTest, TheGameDataPointsAtTheGeneratedSounds) {
  UseGameAssets();
  Framework::FrameworkData* data = Framework::FrameworkManager::FrameworkData();
  ASSERT_NE(data, nullptr);
  // Everything is asserted rather than expected down to the clip itself, because the lines that
  // follow dereference it.
  for (const auto* set : {data->WinSounds().get(), data->LoseSounds().get()}) {
    ASSERT_NE(set, nullptr);
    ASSERT_FALSE(set->Clips().empty());
    for (const auto& clip : set->Clips()) {
      ASSERT_NE(clip, nullptr);
      EXPECT_EQ(clip->channels(), 1);
      EXPECT_EQ(clip->frequency(), 22050);
      EXPECT_GT(clip->length(), 0.2f);
    }
  }
  EXPECT_EQ(data->WinSounds()->Clips()[0]->name(), "Win");
  EXPECT_EQ(data->LoseSounds()->Clips()[0]->name(), "Lose");
  // These sets are loaded by path instead of through the data asset, and the path is printed on
  // failure to tell which one is missing.
  for (const char* path : {"Audio/DamageSounds", "Audio/DeathSounds", "Audio/MiniGameSuccessSounds",
                           "Audio/MiniGameFailSounds"}) {
    auto set = Engine::Resources::Load<AudioClipSet>(path);
    ASSERT_NE(set, nullptr) << path;
    EXPECT_NE(set->GetRandomClip(), nullptr) << path;
  }
  for (const char* music : {"Audio/MenuMusic", "Audio/MapMusic"}) {
    auto clip = Engine::Resources::Load<Engine::AudioClip>(music);
    ASSERT_NE(clip, nullptr) << music;
    // Music must run for at least 3 s, whereas the effects above only need more than 0.2 s.
    EXPECT_GE(clip->length(), 3.0f);
  }
}

}  // namespace
}  // namespace FrameworkTest
