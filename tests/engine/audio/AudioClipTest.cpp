#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/data/AssetIO.h"
#include "engine/data/Resources.h"
#include "tests/engine/audio/WavBytes.h"

namespace Engine::Testing {
namespace {

TEST(AudioClipTest, DecodesWavFlavoursTo16Bit) {
  struct Case {
    const char* what;
    std::string wav;
    int channels, frequency, frames;
    std::vector<int16_t> firstSamples;
  };
  const std::vector<Case> cases = {
      {"16-bit mono", MakeWav(1, 1, 8000, 16, Bytes<int16_t>({0, 1000, -1000, 32767, -32768, 7})), 1, 8000, 6,
       {0, 1000, -1000, 32767, -32768, 7}},
      {"16-bit stereo", MakeWav(1, 2, 22050, 16, Bytes<int16_t>({1, -1, 2, -2})), 2, 22050, 2, {1, -1, 2, -2}},
      // 8-bit is unsigned around 128: silence stays silence, full scale stays full scale.
      {"8-bit mono", MakeWav(1, 1, 11025, 8, {128, 255, 0, 128}), 1, 11025, 4, {0, 32512, -32768, 0}},
      {"float stereo", MakeWav(3, 2, 44100, 32, Bytes<float>({0.0f, 0.5f, -0.5f, 1.0f})), 2, 44100, 2,
       {0, 16383, -16383, 32767}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto clip = AudioClip::LoadWav(c.wav, "Test.wav");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), c.frequency);
    EXPECT_EQ(clip->samples(), c.frames);
    EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(c.frames) / static_cast<float>(c.frequency));
    // The sizes must match before the loop, which indexes both arrays by the same i.
    ASSERT_EQ(clip->data().size(), c.firstSamples.size());
    // The tolerance of 2 leaves the decoder free in its rounding: 0.5f scaled by 32767 is 16383.5,
    // which may end up as 16383 or 16384.
    for (size_t i = 0; i < c.firstSamples.size(); ++i) EXPECT_NEAR(clip->data()[i], c.firstSamples[i], 2) << i;
  }
}

TEST(AudioClipTest, MoreThanTwoChannelsAreMixedDownToStereo) {
  std::vector<int16_t> surround(6 * 100, 1000);  // 5.1, 100 frames
  auto clip = AudioClip::LoadWav(MakeWav(1, 6, 48000, 16, Bytes(surround)), "Surround.wav");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->samples(), 100);
}

TEST(AudioClipTest, DamagedFilesAreLoggedAndGiveNoClip) {
  std::string good = MakeWav(1, 1, 8000, 16, Bytes<int16_t>({1, 2, 3, 4}));
  std::string wrongMagic = good;
  wrongMagic[0] = 'X';
  std::string zeroRate = MakeWav(1, 1, 0, 16, Bytes<int16_t>({1, 2}));
  std::string headerOnly = MakeWav(1, 1, 8000, 16, {});
  std::string halfAFrame = MakeWav(1, 2, 8000, 16, Bytes<int16_t>({1}));
  for (const std::string& bytes : {std::string(), std::string("not a wav at all"), good.substr(0, 20), wrongMagic,
                                   zeroRate, headerOnly, halfAFrame}) {
    LogCapture log;
    EXPECT_FALSE(AudioClip::LoadWav(bytes, "Audio/Broken.wav"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Audio/Broken.wav"));
  }
}

// A chunk that claims more bytes than the file has is refused before SDL allocates what it claims (a
// 50-byte file asked for 4 GB).
TEST(AudioClipTest, ChunksLargerThanTheFileAreRefusedBeforeDecoding) {
  const std::string good = MakeWav(1, 1, 8000, 16, Bytes<int16_t>({1, 2, 3, 4}));
  auto withLength = [&](const char* chunk, uint32_t length) {
    std::string bytes = good;
    const size_t at = bytes.find(chunk);
    std::memcpy(bytes.data() + at + 4, &length, 4);
    return bytes;
  };
  struct Case {
    const char* what;
    std::string wav;
  };
  const Case cases[] = {
      {"data claims 4 GB", withLength("data", 0xFFFFF000u)},
      {"data claims one byte more than is there", withLength("data", 9)},
      {"fmt claims 2 GB", withLength("fmt ", 0x80000000u)},
      // SDL reads a file that starts at "WAVE", without the RIFF header.
      {"no RIFF header, data claims 4 GB", withLength("data", 0xFFFFF000u).substr(8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    EXPECT_FALSE(AudioClip::LoadWav(c.wav, "Audio/Huge.wav"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Audio/Huge.wav: damaged WAV: ")) << c.what;
  }
  EXPECT_TRUE(AudioClip::LoadWav(good, "Audio/Good.wav"));
}

// A headless run of thousands of floors plays hundreds of thousands of sounds: the record keeps the
// recent ones only.
TEST(AudioClipTest, TheNullBackendRecordsTheRecentEventsOnly) {
  NullAudioBackend backend;
  auto clip = AudioClip::LoadWav(MakeWav(1, 1, 8000, 16, Bytes<int16_t>({1, 2, 3, 4})), "Step.wav");
  ASSERT_TRUE(clip);
  constexpr int kPlays = 50000;
  for (int i = 0; i < kPlays; ++i) backend.PlayOneShot(i, clip, {});
  EXPECT_GE(backend.events().size(), NullAudioBackend::kKeptEvents);
  EXPECT_LT(backend.events().size(), 2 * NullAudioBackend::kKeptEvents);
  EXPECT_EQ(backend.events().back().source, kPlays - 1);
  EXPECT_EQ(backend.events().front().source, kPlays - static_cast<int64_t>(backend.events().size()));
}

TEST(AudioClipTest, LoadsThroughAssetIoAndResources) {
  const auto oldRoot = AssetIO::Root();
  // The process id keeps test programs running at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("lift-audio-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "Resources/Audio");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before anything loads it. 4000 mono samples at 8000 Hz give the 0.5 s expected below.
  std::ofstream(dir / "Resources/Audio/Beep.wav", std::ios::binary)
      << MakeWav(1, 1, 8000, 16, Bytes(std::vector<int16_t>(4000, 5)));
  AssetIO::SetRoot(dir);
  RegisterAudioTypes();
  Resources::Clear();

  auto direct = AudioClip::Load("Resources/Audio/Beep.wav");
  ASSERT_TRUE(direct);
  EXPECT_EQ(direct->name(), "Beep");
  EXPECT_FLOAT_EQ(direct->length(), 0.5f);

  auto viaResources = Resources::Load<AudioClip>("Audio/Beep");
  ASSERT_TRUE(viaResources);
  EXPECT_EQ(viaResources->name(), "Beep");
  EXPECT_EQ(viaResources->resourcePath(), "Audio/Beep");
  EXPECT_EQ(viaResources, Resources::Load<AudioClip>("Audio/Beep"));  // cached and shared

  {
    LogCapture log;
    EXPECT_FALSE(AudioClip::Load("Audio/Missing.wav"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Audio/Missing.wav"));
  }
  Resources::Clear();
  AssetIO::SetRoot(oldRoot);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Engine::Testing
