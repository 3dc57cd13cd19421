#pragma once
// Plays clip sets as one-shots, on a given source or on the manager's own default source.
#include "engine/core/Object.h"
#include "toolkit/Singleton.h"

namespace Engine {
class AudioSource;
}

namespace Framework {

class AudioClipSet;

class AudioManager : public Toolkit::Singleton<AudioManager> {
  ENGINE_TYPE(AudioManager)
 public:
  static constexpr const char* kFullTypeName = "Framework.AudioManager";

  /// A random clip of the set as a one-shot on `source`; nothing when either is missing.
  void PlayAudioClipSet(Engine::AudioSource* source, const AudioClipSet* clipSet);
  /// Sets the default source's volume, then a random clip of the set as a one-shot on it.
  void PlayAudioClipSet(const AudioClipSet* clipSet, float volume);
  /// Stops the default source.
  void Stop();

  Engine::Ref<Engine::AudioSource> m_DefaultAudioSource;

 private:
  /// The audio source on the manager's own object, added when there is none.
  Engine::AudioSource* DefaultAudioSorce();
};

}  // namespace Framework
