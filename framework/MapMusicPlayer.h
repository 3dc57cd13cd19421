#pragma once
// Follows the active scene: the menu music in the start scene "Game", the map's music elsewhere, with a
// fade-out of the old clip before a change.
#include <memory>

#include "engine/core/Component.h"

namespace Engine {
class AudioClip;
class AudioSource;
class Scene;
}  // namespace Engine

namespace Framework::Maps {

class MapMusicPlayer : public Engine::Component {
  ENGINE_TYPE(MapMusicPlayer)
 public:
  void Awake() override;
  void OnDestroy() override;

  /// Fades the playing clip out over m_FadeDuration, then starts `clip`; the first clip starts at once.
  void SetClipWithFade(std::shared_ptr<Engine::AudioClip> clip);
  /// Starts `clip` at once at the initial volume (null: clears the clip and stops).
  void SetClip(std::shared_ptr<Engine::AudioClip> clip);

  /// Plays the music. Set in the editor.
  Engine::Ref<Engine::AudioSource> m_AudioSource;
  /// Music of the start scene. Set in the editor.
  std::shared_ptr<Engine::AudioClip> m_MenuMusic;
  /// Seconds of the fade-out before a change of music. [Limit: >= 0]
  float m_FadeDuration = 0.75f;
  /// The source's volume at creation; every new clip starts at it.
  float m_InitialVolume = 1;

 private:
  void OnActiveSceneChanged(Engine::Scene* previous, Engine::Scene* next);
};

}  // namespace Framework::Maps
