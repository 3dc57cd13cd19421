/*
 * Holds the process-wide audio state: the installed backend, the volumes and the pause flag. All
 * accessors go through one lazily built State, whose backend is non-null from the start and stays
 * so through SetBackend.
 */
#include "engine/audio/Audio.h"

#include <algorithm>

#include "engine/audio/NullAudioBackend.h"

namespace Engine {
namespace {

struct State {
  std::shared_ptr<AudioBackend> backend = std::make_shared<NullAudioBackend>();
  float master = 1, effects = 1, music = 1;
  bool paused = false;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

float DistanceGain(float distance, float minDistance, float maxDistance) {
  // Equal or inverted distances become a hard cut, which also avoids dividing by zero below.
  if (maxDistance <= minDistance) return distance <= minDistance ? 1.0f : 0.0f;
  const float d = Mathf::Clamp(distance, minDistance, maxDistance);
  // With distances 2 and 10, a listener 4 away gets 1 - 2/8 = 0.75.
  return 1.0f - (d - minDistance) / (maxDistance - minDistance);
}

AudioBackend& Audio::backend() { return *S().backend; }
const std::shared_ptr<AudioBackend>& Audio::backendPtr() { return S().backend; }
void Audio::SetBackend(std::shared_ptr<AudioBackend> backend) {
  S().backend = backend ? std::move(backend) : std::make_shared<NullAudioBackend>();
  // A backend installed during a pause has not heard of it, so it is told here.
  if (S().paused) S().backend->SetPaused(true);
}

void Audio::SetPaused(bool paused) {
  if (paused == S().paused) return;
  S().paused = paused;
  S().backend->SetPaused(paused);
}
bool Audio::paused() { return S().paused; }

float Audio::masterVolume() { return S().master; }
void Audio::SetMasterVolume(float v) { S().master = Mathf::Clamp01(v); }
float Audio::Volume(AudioChannel c) { return c == AudioChannel::Music ? S().music : S().effects; }
void Audio::SetVolume(AudioChannel c, float v) { (c == AudioChannel::Music ? S().music : S().effects) = Mathf::Clamp01(v); }
float Audio::Gain(AudioChannel c) { return S().master * Volume(c); }

// Replacing the State drops its hold on the old backend, so references taken from backend() may
// dangle afterwards.
void Audio::Reset() { S() = State{}; }

}  // namespace Engine
