/*
 * Drives AudioSource, AudioSystem and the Audio mixer against a NullAudioBackend, which records
 * what it is told instead of making sound. Sources act on the backend through their public calls,
 * while time, end of clip and changed volumes are carried forward by AudioSystem, either in a
 * world step or by calling AudioSystem::Step directly. The tests then compare the source's own
 * state with the recorded events and voices. Audio is global state, so the fixture resets it
 * before and after each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineTestWorld.h"

namespace Engine::Testing {
namespace {

using Kind = NullAudioBackend::Kind;

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Audio::Reset();
    // The fixture keeps its own shared pointer to the backend, so tests can inspect what Audio
    // sends to it.
    Audio::SetBackend(sink);
    Application::AddSystem(std::make_shared<AudioSystem>());
  }
  void TearDown() override { Audio::Reset(); }

  // A silent clip of the given length at 1 kHz.
  static std::shared_ptr<AudioClip> Clip(const char* name, float seconds) {
    // At 1000 samples per second the sample count equals the milliseconds: 0.25 s gives 250
    // samples.
    return AudioClip::Create(name, 1, 1000, std::vector<int16_t>(static_cast<size_t>(seconds * 1000), 0));
  }
  // The object owns the attached component. The returned pointer is only for use while that object
  // lives.
  AudioSource* Source(const char* name, std::shared_ptr<AudioClip> clip, bool playOnAwake = false) {
    SceneObject* o = world.CreateObject(name);
    // Fields are set before the component wakes, as a scene file does.
    auto s = std::make_unique<AudioSource>();
    s->m_Clip = std::move(clip);
    s->m_PlayOnAwake = playOnAwake;
    return static_cast<AudioSource*>(o->AttachComponent(std::move(s)));
  }

  EngineTestWorld world;
  std::shared_ptr<NullAudioBackend> sink = std::make_shared<NullAudioBackend>();
};

TEST_F(AudioSourceTest, OneShotsAreRecordedWithVolumePositionAndTime) {
  SceneObject* ears = world.CreateObject("Camera");
  ears->AddComponent<AudioListener>();
  AudioSource* s = Source("Door", nullptr);
  // The distance is sqrt(3² + 4²) = 5. With full volume at 0 m and silence at 10 m, the distance
  // gain is 1 - 5/10 = 0.5.
  s->transform()->SetPosition({3, 0, 4});  // 5 m from the listener
  s->m_Volume = 0.8f;
  s->m_SpatialBlend = 1;
  s->m_MinDistance = 0;
  s->m_MaxDistance = 10;
  Audio::SetVolume(AudioChannel::Effects, 0.5f);
  world.Step(3);

  auto click = Clip("Click", 0.1f);
  s->PlayOneShot(click, 0.5f);
  s->PlayOneShot(click);
  ASSERT_EQ(sink->Count(Kind::OneShot, "Click"), 2);
  const auto& first = sink->events()[0];
  EXPECT_EQ(first.clip, "Click");
  // Source volume 0.8, channel volume 0.5 and the one-shot's own 0.5 multiply to 0.2. Distance is
  // left out of this figure and appears only in audibleVolume, which is 0.1.
  EXPECT_FLOAT_EQ(first.volume, 0.8f * 0.5f * 0.5f);
  EXPECT_FLOAT_EQ(first.audibleVolume, first.volume * 0.5f);  // halfway to max distance
  EXPECT_EQ(first.position, Vector3(3, 0, 4));
  EXPECT_EQ(first.source, s->GetInstanceID());
  EXPECT_FLOAT_EQ(first.time, Time::time());
  EXPECT_EQ(first.frame, 3);
  EXPECT_FLOAT_EQ(sink->events()[1].volume, 0.8f * 0.5f);
  EXPECT_FALSE(s->isPlaying());  // one-shots do not make the source itself play

  // Out of range: asked for at full gain, heard as silence.
  s->transform()->SetPosition({0, 0, 50});
  s->PlayOneShot(click);
  EXPECT_FLOAT_EQ(sink->Last(Kind::OneShot)->audibleVolume, 0);
}

TEST_F(AudioSourceTest, NonLoopingSourcesStopAtTheEndOfTheirClipLoopingOnesWrap) {
  struct Case {
    bool loop;
    float pitch, clipSeconds, stepSeconds;
    bool playingAfter;
    float timeAfter;
  };
  // Clip time advances by step time times pitch. At pitch 2, 0.3 s covers 0.6 s and runs past a
  // 0.5 s clip. When looping, the remainder stays: 0.6 s in a 0.25 s clip wraps twice and leaves
  // 0.1, and 1.2 s in a 1 s clip leaves 0.2.
  for (Case c : {Case{false, 1, 0.25f, 0.2f, true, 0.2f}, Case{false, 1, 0.25f, 0.3f, false, 0},
                 Case{false, 2, 0.5f, 0.3f, false, 0}, Case{true, 1, 0.25f, 0.6f, true, 0.1f},
                 Case{true, 2, 1.0f, 0.6f, true, 0.2f}}) {
    SCOPED_TRACE(testing::Message() << "loop " << c.loop << " pitch " << c.pitch << " after " << c.stepSeconds);
    // The event counts below are per case, so events from the previous case must go first.
    sink->Clear();
    AudioSource* s = Source("Engine", Clip("Hum", c.clipSeconds));
    s->m_Loop = c.loop;
    s->m_Pitch = c.pitch;
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(sink->Count(Kind::Play, "Hum"), 1);
    // Ten small steps make the time build up as it would over frames, so the end or the wrap falls
    // between steps. The sums carry float error, hence the tolerance below.
    for (int i = 0; i < 10; ++i) AudioSystem::Step(c.stepSeconds / 10);
    EXPECT_EQ(s->isPlaying(), c.playingAfter);
    EXPECT_NEAR(s->time(), c.timeAfter, 1e-4f);
    EXPECT_EQ(sink->Count(Kind::Stop), c.playingAfter ? 0 : 1);
    // The voice is still known to the backend after the clip ends. It goes when the source is
    // destroyed.
    ASSERT_TRUE(sink->voice(s->GetInstanceID()));
    EXPECT_EQ(sink->voice(s->GetInstanceID())->playing, c.playingAfter);
    Destroy(s->gameObject());
    // The step lets the destruction finish, so the next case starts without this source.
    world.Step();
  }
}

TEST_F(AudioSourceTest, PlaybackRunsInRealTimeWhileTheGameIsPaused) {
  AudioSource* music = Source("Music", Clip("Theme", 1.0f));
  music->Play();
  // A time scale of 0 freezes scaled time, so progress below can only come from unscaled time.
  Time::SetTimeScale(0);
  world.StepSeconds(0.5f);
  EXPECT_NEAR(music->time(), 0.5f, 0.02f);
  music->Pause();
  world.StepSeconds(0.5f);
  EXPECT_NEAR(music->time(), 0.5f, 0.02f);  // paused: time holds
  EXPECT_TRUE(music->isPaused());
  music->UnPause();
  // 0.5 s already played plus 0.6 s passes the 1 s end. Had the pause not held the time, the
  // checks above would have seen it.
  world.StepSeconds(0.6f);
  EXPECT_FALSE(music->isPlaying());
  EXPECT_EQ(sink->Count(Kind::Pause), 1);
  EXPECT_EQ(sink->Count(Kind::Resume), 1);
}

TEST_F(AudioSourceTest, PlayOnAwakeDisableAndDestroy) {
  AudioSource* s = Source("Radio", Clip("Song", 10), /*playOnAwake=*/true);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(sink->Count(Kind::Play, "Song"), 1);

  s->gameObject()->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(sink->Count(Kind::Stop), 1);

  {
    LogCapture log;
    s->Play();
    s->PlayOneShot(Clip("Beep", 0.1f));
    // One warning from Play and one from PlayOneShot. The unchanged counts below show that neither
    // call reached the backend.
    EXPECT_EQ(log.Count(LogLevel::Warning, "inactive"), 2);
  }
  EXPECT_EQ(sink->Count(Kind::Play), 1);
  EXPECT_EQ(sink->Count(Kind::OneShot), 0);

  s->gameObject()->SetActive(true);  // enabled again: plays again
  EXPECT_TRUE(s->isPlaying());
  const int64_t id = s->GetInstanceID();
  Destroy(s->gameObject());
  world.Step();
  // The first stop came from deactivating the object, the second from destroying it while it was
  // playing.
  EXPECT_EQ(sink->Count(Kind::Stop), 2);
  EXPECT_FALSE(sink->voice(id));  // released
  EXPECT_TRUE(AudioSystem::sources().empty());
}

TEST_F(AudioSourceTest, MixerVolumesReachPlayingVoices) {
  AudioSource* music = Source("Music", Clip("Theme", 10));
  music->m_Channel = AudioChannel::Music;
  music->m_Volume = 0.5f;
  AudioSource* effect = Source("Alarm", Clip("Siren", 10));
  music->Play();
  effect->Play();
  Audio::SetVolume(AudioChannel::Music, 0.4f);
  Audio::SetMasterVolume(0.5f);
  world.Step();
  // Source 0.5, Music channel 0.4 and master 0.5 multiply to 0.1. The siren is not on the Music
  // channel, so only the master volume lowers it. Both voices were already playing when the mixer
  // changed, and the step carries the new values to them.
  EXPECT_FLOAT_EQ(sink->voice(music->GetInstanceID())->params.volume, 0.5f * 0.4f * 0.5f);
  EXPECT_FLOAT_EQ(sink->voice(effect->GetInstanceID())->params.volume, 0.5f);
  effect->m_Mute = true;
  Audio::SetVolume(AudioChannel::Music, 7);  // clamped
  world.Step();
  EXPECT_FLOAT_EQ(sink->voice(effect->GetInstanceID())->params.volume, 0);
  // The 7 counts as 1, so the result is 0.5 x 1 x 0.5 = 0.25.
  EXPECT_FLOAT_EQ(sink->voice(music->GetInstanceID())->params.volume, 0.5f * 0.5f);
}

TEST_F(AudioSourceTest, PlayWithoutAClipWarnsAndDoesNothing) {
  AudioSource* s = Source("Empty", nullptr);
  LogCapture log;
  s->Play();
  // A source without a clip of its own can still play one-shots, but only if the call supplies a
  // clip.
  s->PlayOneShot(nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning, "no clip"), 2);
  EXPECT_TRUE(sink->events().empty());
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, SetTimeSeeksWithinTheClip) {
  AudioSource* s = Source("Tape", Clip("Story", 2));
  s->Play();
  s->SetTime(1.5f);
  EXPECT_FLOAT_EQ(sink->voice(s->GetInstanceID())->seekedTo, 1.5f);
  s->SetTime(9);
  // Seeking to 9 s in a 2 s clip lands on its end. The source stops in the next audio step.
  EXPECT_FLOAT_EQ(s->time(), 2);
  AudioSystem::Step(0.01f);
  EXPECT_FALSE(s->isPlaying());
}

}  // namespace
}  // namespace Engine::Testing
