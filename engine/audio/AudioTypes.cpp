/*
 * Fills the type registry with the audio enum, the asset and the two components, and gives
 * Resources a loader for WAV files; both must happen before audio data is read by name.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"

namespace Engine {

void RegisterAudioTypes() {
  TypeRegistry::RegisterEnum<AudioChannel>({{"Effects", 0}, {"Music", 1}});
  TypeRegistry::Register<AudioClip>("Engine.AudioClip");
  // Only the serialised settings are listed; playback state such as m_Playing stays private to the
  // running object.
  TypeRegistry::Register<AudioSource>("Engine.AudioSource")
      .Field("m_Clip", &AudioSource::m_Clip)
      .Field("m_Volume", &AudioSource::m_Volume)
      .Field("m_Pitch", &AudioSource::m_Pitch)
      .Field("m_Loop", &AudioSource::m_Loop)
      .Field("m_PlayOnAwake", &AudioSource::m_PlayOnAwake)
      .Field("m_Mute", &AudioSource::m_Mute)
      .Field("m_SpatialBlend", &AudioSource::m_SpatialBlend)
      .Field("m_MinDistance", &AudioSource::m_MinDistance)
      .Field("m_MaxDistance", &AudioSource::m_MaxDistance)
      .Field("m_Channel", &AudioSource::m_Channel);
  TypeRegistry::Register<AudioListener>("Engine.AudioListener");
  Resources::RegisterLoader(".wav", [](const std::string& resourcePath, const std::string& file) {
    // Declared as the base Asset pointer, so the lambda returns that type; a failed load passes on
    // as null.
    std::shared_ptr<Asset> clip = AudioClip::Load(file);
    if (clip) clip->SetResourcePath(resourcePath);
    return clip;
  });
}

}  // namespace Engine
