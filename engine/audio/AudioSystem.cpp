#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Engine {
namespace {

struct Registry {
  std::vector<AudioSource*> sources;
  std::vector<AudioListener*> listeners;
};

Registry& R() {
  static Registry r;
  return r;
}

template <typename T>
void AddOnce(std::vector<T*>& v, T* item) {
  if (item && std::find(v.begin(), v.end(), item) == v.end()) v.push_back(item);
}

}  // namespace

void AudioSystem::Render() { Step(Time::unscaledDeltaTime()); }

void AudioSystem::Shutdown() {
  R().sources.clear();
  R().listeners.clear();
  // After the scenes are gone: the device backend closes last, and the next run starts at full volume.
  Audio::Reset();
}

void AudioSystem::Step(float unscaledDelta) {
  AudioBackend& backend = Audio::backend();
  if (AudioListener* l = listener()) backend.SetListener(l->transform()->position(), l->transform()->rotation());
  // A source stopping at its end stays registered, so the list does not change under the walk.
  for (size_t i = 0; i < R().sources.size(); ++i) R().sources[i]->Advance(unscaledDelta);
  backend.EndFrame();
}

void AudioSystem::Register(AudioSource* source) { AddOnce(R().sources, source); }
void AudioSystem::Unregister(AudioSource* source) { std::erase(R().sources, source); }
void AudioSystem::Register(AudioListener* listener) { AddOnce(R().listeners, listener); }
void AudioSystem::Unregister(AudioListener* listener) { std::erase(R().listeners, listener); }
const std::vector<AudioSource*>& AudioSystem::sources() { return R().sources; }
AudioListener* AudioSystem::listener() { return R().listeners.empty() ? nullptr : R().listeners.front(); }

}  // namespace Engine
