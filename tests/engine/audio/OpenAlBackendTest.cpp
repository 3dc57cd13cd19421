// The OpenAL backend against a real OpenAL Soft context. CTest runs this program with OpenAL Soft's
// "null" output driver (ALSOFT_DRIVERS=null): a device that mixes into nothing, but with the whole
// OpenAL state machine, so the tests read back what the backend told OpenAL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include <AL/al.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/openal/AudioDevice.h"
#include "engine/audio/openal/OpenAlAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineTestWorld.h"

namespace Engine::Testing {
namespace {

// Before OpenAL reads its configuration (on the first device opened), when run outside CTest.
const bool kNullDriver = [] {
  // The last argument of 0 keeps a value that is already set, so the CTest environment wins. As
  // part of a namespace-scope initializer this runs before main, and so before a test can open a
  // device.
  setenv("ALSOFT_DRIVERS", "null", 0);
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  return true;
}();

std::shared_ptr<AudioClip> Clip(const char* name, int channels, float seconds) {
  // n counts values over all channels: 2 s of stereo at 8000 Hz is 16000 frames and 32000 values.
  // The multiplication comes after the cast, so n is always a whole number of frames.
  const size_t n = static_cast<size_t>(seconds * 8000) * static_cast<size_t>(channels);
  return AudioClip::Create(name, channels, 8000, std::vector<int16_t>(n, 1000));
}

float SourceFloat(unsigned src, ALenum what) {
  // If OpenAL rejects the query, it leaves v alone, and the -1 then fails the comparison in the
  // test instead of passing as a stray value.
  ALfloat v = -1;
  alGetSourcef(src, what, &v);
  return v;
}
int SourceInt(unsigned src, ALenum what) {
  ALint v = -1;
  alGetSourcei(src, what, &v);
  return v;
}

// Covers the three outcomes of Install: a headless run stays on the null backend without logging,
// an unknown device name falls back to it with a single info line, and a windowed run with a
// usable output gets OpenAL.
TEST(AudioDeviceTest, HeadlessKeepsTheNullBackendAndAMissingOutputFallsBackToIt) {
  Audio::Reset();
  {
    LogCapture log;
    EXPECT_STREQ(AudioDevice::Install({.windowed = false}), "Null");
    EXPECT_EQ(log.Entries().size(), 0u);
  }
  {
    LogCapture log;
    EXPECT_STREQ(AudioDevice::Install({.windowed = true, .device = "no such output"}), "Null");
    EXPECT_STREQ(Audio::backend().BackendName(), "Null");
    EXPECT_EQ(log.Count(LogLevel::Info, "no audio output"), 1);
    EXPECT_EQ(log.Entries().size(), 1u);  // one line, no warnings or errors
  }
  {
    // With an output there (the null driver under CTest), windowed runs get OpenAL.
    LogCapture log;
    const std::string name = AudioDevice::Install({.windowed = true});
    // Whether a device opens depends on the machine, so a missing one skips the check rather than
    // failing it.
    if (name != "OpenAL") GTEST_SKIP() << "no OpenAL output on this machine";
    EXPECT_EQ(log.Count(LogLevel::Info, "Audio: OpenAL on"), 1);
  }
  Audio::Reset();
}

// Gives each test a small OpenAL backend, the audio system and a listener at the origin, so a
// source's position is also its offset from the ears. The tests use the backend's VoiceOf,
// BufferOf and OneShotsOf to get OpenAL ids, then ask OpenAL itself about them.
class OpenAlBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Audio::Reset();
    std::string why;
    // Two one-shot voices are few enough for a third sound to run the pool dry.
    backend = OpenAlAudioBackend::Create({.device = "", .oneShotVoices = 2}, &why);
    // A skip in SetUp also skips the test body, so tests can use backend without a null check.
    // TearDown still runs.
    if (!backend) GTEST_SKIP() << "no OpenAL output: " << why;
    Audio::SetBackend(backend);
    Application::AddSystem(std::make_shared<AudioSystem>());
    world.CreateObject("Ears")->AddComponent<AudioListener>();
  }
  void TearDown() override { Audio::Reset(); }

  AudioSource* Source(const char* name, std::shared_ptr<AudioClip> clip, Vector3 position) {
    SceneObject* o = world.CreateObject(name);
    // The position is set before the component is attached, so the source is in place from its
    // first moment.
    o->transform()->SetPosition(position);
    auto s = std::make_unique<AudioSource>();
    s->m_Clip = std::move(clip);
    s->m_PlayOnAwake = false;
    return static_cast<AudioSource*>(o->AttachComponent(std::move(s)));
  }

  EngineTestWorld world;
  std::shared_ptr<OpenAlAudioBackend> backend;
};

TEST_F(OpenAlBackendTest, MonoClipsArePlacedInTheWorldOthersPlayAtTheEarsWithTheSameDistanceLaw) {
  Audio::SetVolume(AudioChannel::Effects, 0.5f);

  // A voice is placed by OpenAL only if it is mono and fully spatial. The others play relative to
  // the listener, with the distance gain already multiplied in: 0.4 x 0.625 = 0.25 for stereo, and
  // 0.4 x 0.8125 = 0.325 for the half blend, which is midway between no attenuation and the full
  // 0.625.
  struct Case {
    const char* name;
    int channels;
    float blend;
    bool placedByOpenAl;
    float gain;  // volume 0.8 x effects 0.5, times the distance gain where the backend applies it
  };
  // 5 m from the listener, full volume to 2 m, silent from 10 m: distance gain 1 - 3/8.
  const Case cases[] = {
      {"mono, fully placed", 1, 1.0f, true, 0.4f},
      {"stereo, fully placed", 2, 1.0f, false, 0.4f * 0.625f},
      {"mono, half placed", 1, 0.5f, false, 0.4f * (0.5f + 0.5f * 0.625f)},
      {"mono, flat", 1, 0.0f, false, 0.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioSource* s = Source(c.name, Clip(c.name, c.channels, 2), {3, 0, 4});
    s->m_Volume = 0.8f;
    s->m_SpatialBlend = c.blend;
    s->m_MinDistance = 2;
    s->m_MaxDistance = 10;
    // Looping keeps the voice playing while its state is read back, whatever time passes.
    s->m_Loop = true;
    s->m_Pitch = 1.5f;
    s->Play();
    world.Step();
    const unsigned al = backend->VoiceOf(s->GetInstanceID());
    ASSERT_NE(al, 0u);
    EXPECT_EQ(SourceInt(al, AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_EQ(SourceInt(al, AL_BUFFER), static_cast<int>(backend->BufferOf(s->clip().get())));
    EXPECT_EQ(SourceInt(al, AL_LOOPING), AL_TRUE);
    EXPECT_FLOAT_EQ(SourceFloat(al, AL_PITCH), 1.5f);
    EXPECT_NEAR(SourceFloat(al, AL_GAIN), c.gain, 1e-5f);
    // A relative source takes its position as an offset from the listener, which is how sound that
    // is not placed stays at the ears.
    EXPECT_EQ(SourceInt(al, AL_SOURCE_RELATIVE), c.placedByOpenAl ? AL_FALSE : AL_TRUE);
    if (c.placedByOpenAl) {
      ALfloat p[3];
      alGetSourcefv(al, AL_POSITION, p);
      EXPECT_FLOAT_EQ(p[0], 3);
      // The engine's z of 4 must arrive as -4. With the sign lost, sounds in front would be heard
      // from behind.
      EXPECT_FLOAT_EQ(p[2], -4);  // left-handed to right-handed
      EXPECT_FLOAT_EQ(SourceFloat(al, AL_REFERENCE_DISTANCE), 2);
      EXPECT_FLOAT_EQ(SourceFloat(al, AL_MAX_DISTANCE), 10);
      EXPECT_FLOAT_EQ(SourceFloat(al, AL_ROLLOFF_FACTOR), 1);
    } else {
      // A rolloff of 0 turns off OpenAL's own attenuation. The backend has already put distance
      // into the gain, and it would otherwise count twice.
      EXPECT_FLOAT_EQ(SourceFloat(al, AL_ROLLOFF_FACTOR), 0);
    }
  }
  // The distance law that makes max distance silent.
  EXPECT_EQ(alGetInteger(AL_DISTANCE_MODEL), AL_LINEAR_DISTANCE_CLAMPED);
}

TEST_F(OpenAlBackendTest, OneShotsShareAPoolAndStopWithTheirSource) {
  AudioSource* door = Source("Door", nullptr, {0, 0, 0});
  AudioSource* bell = Source("Bell", nullptr, {0, 0, 0});
  // The clips last 3 s, so no one-shot ends by itself during the test, and the local pointers keep
  // them alive for the BufferOf lookup.
  auto a = Clip("A", 1, 3), b = Clip("B", 1, 3), c = Clip("C", 1, 3);
  door->PlayOneShot(a);
  bell->PlayOneShot(b);
  const auto doorVoices = backend->OneShotsOf(door->GetInstanceID());
  ASSERT_EQ(doorVoices.size(), 1u);
  ASSERT_EQ(backend->OneShotsOf(bell->GetInstanceID()).size(), 1u);

  // The pool holds two: a third one-shot takes the oldest voice (the door's).
  bell->PlayOneShot(c);
  EXPECT_TRUE(backend->OneShotsOf(door->GetInstanceID()).empty());
  const auto bellVoices = backend->OneShotsOf(bell->GetInstanceID());
  ASSERT_EQ(bellVoices.size(), 2u);
  // The voice list runs from oldest to newest, so the stolen voice comes second, and it has the
  // same OpenAL id it had while the door used it.
  EXPECT_EQ(bellVoices[1], doorVoices[0]);
  EXPECT_EQ(SourceInt(bellVoices[1], AL_BUFFER), static_cast<int>(backend->BufferOf(c.get())));
  EXPECT_EQ(SourceInt(bellVoices[1], AL_LOOPING), AL_FALSE);

  bell->Stop();
  EXPECT_TRUE(backend->OneShotsOf(bell->GetInstanceID()).empty());
  // The voices go back to the pool rather than being deleted, so their ids remain valid to query
  // after the stop.
  for (unsigned v : bellVoices) EXPECT_EQ(SourceInt(v, AL_SOURCE_STATE), AL_STOPPED);
}

TEST_F(OpenAlBackendTest, ClipsShareOneBufferWhichGoesWithTheClip) {
  auto clip = Clip("Hum", 1, 2);
  AudioSource* s1 = Source("One", clip, {0, 0, 0});
  AudioSource* s2 = Source("Two", clip, {0, 0, 0});
  s1->Play();
  s2->Play();
  // Two sources playing the same clip upload its samples once.
  EXPECT_EQ(backend->bufferCount(), 1u);
  EXPECT_EQ(SourceInt(backend->VoiceOf(s1->GetInstanceID()), AL_BUFFER),
            SourceInt(backend->VoiceOf(s2->GetInstanceID()), AL_BUFFER));

  // While a voice holds it the buffer stays, even with every other owner gone.
  const AudioClip* raw = clip.get();
  // Clearing the clip on both sources lets go of their voices' hold on it. After the reset below,
  // raw may dangle, so it serves only as a lookup key and is not dereferenced here.
  s1->SetClip(nullptr);
  s2->SetClip(nullptr);
  clip.reset();
  world.Step();
  EXPECT_EQ(backend->bufferCount(), 0u);
  EXPECT_EQ(backend->BufferOf(raw), 0u);
}

TEST_F(OpenAlBackendTest, PausingTheAudioHoldsTheDeviceAndTheSourcesTime) {
  AudioSource* music = Source("Music", Clip("Song", 2, 5), {0, 0, 0});
  music->Play();
  world.Step(6);
  // Six frames get the song going. A time of 0 here would let the hold check below pass without
  // proving anything.
  const float before = music->time();
  EXPECT_GT(before, 0);

  Audio::SetPaused(true);
  EXPECT_TRUE(backend->paused());
  world.Step(30);
  EXPECT_FLOAT_EQ(music->time(), before);
  // Pausing the audio as a whole is separate from pausing a source: the source still counts as
  // playing and goes on from the same time afterwards.
  EXPECT_TRUE(music->isPlaying());

  Audio::SetPaused(false);
  EXPECT_FALSE(backend->paused());
  world.Step();
  EXPECT_GT(music->time(), before);
  EXPECT_EQ(SourceInt(backend->VoiceOf(music->GetInstanceID()), AL_SOURCE_STATE), AL_PLAYING);
}

TEST(AudioPauseTest, ABackendInstalledWhilePausedStartsPaused) {
  Audio::Reset();
  // The pause is requested before the backend exists, so the new one must be told the current
  // state when it is installed.
  Audio::SetPaused(true);
  auto sink = std::make_shared<NullAudioBackend>();
  Audio::SetBackend(sink);
  EXPECT_TRUE(sink->devicePaused());
  // Reset also lifts the pause, so it cannot leak into later tests.
  Audio::Reset();
  EXPECT_FALSE(Audio::paused());
}

}  // namespace
}  // namespace Engine::Testing
