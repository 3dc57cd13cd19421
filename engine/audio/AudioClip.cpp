#include "engine/audio/AudioClip.h"

#include <SDL_audio.h>
#include <SDL_error.h>
#include <SDL_rwops.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/data/AssetIO.h"

namespace Engine {
namespace {

// Longest clip accepted, so a damaged header cannot make us allocate without bound [Units: s].
constexpr double kMaxSeconds = 30 * 60;

uint32_t ReadU32(std::string_view bytes, size_t at) {
  uint32_t v;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;  // RIFF is little-endian, as every platform the game runs on
}

// SDL allocates each chunk at the size its header claims before reading it, so a 50-byte file that
// claims a 4 GB "data" chunk asks for 4 GB. Every chunk must fit in the bytes there are. SDL also
// takes a file without its "RIFF" header (starting at "WAVE"), whose chunks would escape the check:
// a WAV must start with the RIFF header. Returns the problem, or "" when the file is sound.
std::string ChunkThatDoesNotFit(std::string_view bytes) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
    return "no RIFF WAVE header";
  size_t at = 12;
  while (bytes.size() - at >= 8) {
    const uint32_t length = ReadU32(bytes, at + 4);
    const size_t after = bytes.size() - at - 8;
    if (length > after)
      return fmt::format("the '{}' chunk claims {} bytes, the file has {} after its header",
                         std::string(bytes.substr(at, 4)), length, after);
    at += 8 + length + (length & 1u);  // chunks are padded to an even size
    if (at > bytes.size()) break;
  }
  return {};
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadWav(std::string_view bytes, const std::string& name) {
  if (bytes.empty()) {
    Log::Error("{}: empty file, not a WAV", name);
    return nullptr;
  }
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
    Log::Error("{}: the file is too large", name);
    return nullptr;
  }
  if (std::string why = ChunkThatDoesNotFit(bytes); !why.empty()) {
    Log::Error("{}: damaged WAV: {}", name, why);
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    Log::Error("{}: cannot read: {}", name, SDL_GetError());
    return nullptr;
  }
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {  // closes rw
    Log::Error("{}: not a readable WAV: {}", name, SDL_GetError());
    return nullptr;
  }
  if (!buffer || length == 0) {  // a header without samples: nothing to play (and nothing to copy)
    Log::Error("{}: a WAV header without samples", name);
    SDL_FreeWAV(buffer);
    return nullptr;
  }
  const int outChannels = spec.channels >= 2 ? 2 : 1;
  const int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
  if (spec.freq <= 0 || frameBytes <= 0 ||
      static_cast<double>(length) / frameBytes / spec.freq > kMaxSeconds) {
    Log::Error("{}: {} Hz, {} channels, {} bytes: not a clip the game plays", name, spec.freq, spec.channels, length);
    SDL_FreeWAV(buffer);
    return nullptr;
  }

  // Convert to 16-bit at the same rate (mixing more than two channels down to stereo) with SDL's converter.
  SDL_AudioCVT cvt;
  int needed = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                                 static_cast<Uint8>(outChannels), spec.freq);
  if (needed < 0) {
    Log::Error("{}: cannot convert its samples: {}", name, SDL_GetError());
    SDL_FreeWAV(buffer);
    return nullptr;
  }
  std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
  std::memcpy(work.data(), buffer, length);
  SDL_FreeWAV(buffer);
  int converted = static_cast<int>(length);
  if (needed > 0) {
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) < 0) {
      Log::Error("{}: cannot convert its samples: {}", name, SDL_GetError());
      return nullptr;
    }
    converted = cvt.len_cvt;
  }

  auto clip = std::make_shared<AudioClip>();
  clip->SetName(name);
  clip->m_Channels = outChannels;
  clip->m_Frequency = spec.freq;
  const size_t frames = static_cast<size_t>(converted) / (sizeof(int16_t) * outChannels);
  if (frames == 0) {
    Log::Error("{}: {} bytes of samples, less than one whole frame", name, length);
    return nullptr;
  }
  clip->m_Data.resize(frames * outChannels);
  std::memcpy(clip->m_Data.data(), work.data(), clip->m_Data.size() * sizeof(int16_t));
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& assetPath) {
  std::string bytes;
  if (!AssetIO::ReadFile(assetPath, bytes)) {
    Log::Error("{}: no such audio file under {}", assetPath, AssetIO::Root().string());
    return nullptr;
  }
  auto clip = LoadWav(bytes, assetPath);
  // Loading runs under the full path so that errors show it; only a finished clip gets the short
  // name, "Click" for "Audio/Click.wav".
  if (clip) clip->SetName(std::filesystem::path(assetPath).stem().string());
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, int channels, int frequency,
                                             std::vector<int16_t> samples) {
  if ((channels != 1 && channels != 2) || frequency <= 0) {
    Log::Error("AudioClip::Create('{}'): {} channels at {} Hz; clips are mono or stereo at a positive rate", name,
               channels, frequency);
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->SetName(name);
  clip->m_Channels = channels;
  clip->m_Frequency = frequency;
  // Trims to whole frames, so 7 stereo samples become 6.
  samples.resize(samples.size() - samples.size() % static_cast<size_t>(channels));
  clip->m_Data = std::move(samples);
  return clip;
}

}  // namespace Engine
