// Fuzz target: a WAV file's bytes through the clip loader (SDL's parser, then our checks and the
// conversion to 16-bit samples).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (Engine::Log::SetConsoleEnabled(false), true);
  (void)quiet;
  auto clip = Engine::AudioClip::LoadWav(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.wav");
  if (clip) {
    // What a player of the clip reads.
    volatile float length = clip->length();
    (void)length;
  }
  return 0;
}
