/*
 * Keeps one music source playing across scene changes and picks its clip from the scene that
 * becomes active. A change fades the old clip to silence, then starts the new one at the volume
 * the source had in Awake. Tweens are keyed to the audio source, which is how a newer change stops
 * an older fade.
 */
#include "framework/MapMusicPlayer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/Tween.h"
#include "framework/MapData.h"
#include "framework/MapManager.h"

namespace Framework::Maps {

void MapMusicPlayer::Awake() {
  Engine::SceneManager::DontDestroyOnLoad(gameObject());
  if (Engine::AudioSource* source = m_AudioSource.Get()) m_InitialVolume = source->m_Volume;
  else Engine::Log::Error("MapMusicPlayer '{}': m_AudioSource is not set; there is no music", name());
  Engine::SceneManager::activeSceneChanged().Add(
      Engine::Delegate<void(Engine::Scene*, Engine::Scene*)>(this, &MapMusicPlayer::OnActiveSceneChanged));
}

void MapMusicPlayer::OnDestroy() {
  Engine::SceneManager::activeSceneChanged().Remove(
      Engine::Delegate<void(Engine::Scene*, Engine::Scene*)>(this, &MapMusicPlayer::OnActiveSceneChanged));
}

void MapMusicPlayer::OnActiveSceneChanged(Engine::Scene*, Engine::Scene* next) {
  std::shared_ptr<Engine::AudioClip> clip;
  // The scene named "Game" gets the menu music; for other scenes the current map data decides, and
  // without it the music stays as it is.
  if (next && next->name() == "Game") {
    clip = m_MenuMusic;
  } else {
    MapManager* maps = MapManager::Instance();
    if (!maps || !maps->CurrentMapData()) return;
    clip = maps->CurrentMapData()->MapMusic();
  }
  SetClipWithFade(std::move(clip));
}

void MapMusicPlayer::SetClipWithFade(std::shared_ptr<Engine::AudioClip> clip) {
  Engine::AudioSource* source = m_AudioSource.Get();
  if (!source) return;
  // With no clip on the source there is nothing to fade out, so the new one starts at once.
  if (!source->clip()) {
    SetClip(std::move(clip));
    return;
  }
  // Stops an earlier fade first, so that two tweens do not write the volume together.
  Engine::Tween::Kill(source);
  Engine::Ref<MapMusicPlayer> self(this);
  Engine::Ref<Engine::AudioSource> target(source);
  Engine::Tween::To([target] { return target ? target->m_Volume : 0.0f; },
                    [target](float volume) {
                      if (target) target->m_Volume = volume;
                    },
                    0.0f, m_FadeDuration)
      .SetTarget(source)
      .OnComplete([self, clip] {
        // The weak references matter here, as the player or source may be destroyed before the
        // fade ends.
        if (MapMusicPlayer* player = self.Get()) player->SetClip(clip);
      });
}

void MapMusicPlayer::SetClip(std::shared_ptr<Engine::AudioClip> clip) {
  Engine::AudioSource* source = m_AudioSource.Get();
  if (!source) return;
  // A map without music ends in silence, and the cleared clip makes the next change skip the fade.
  if (!clip) {
    source->SetClip(nullptr);
    source->Stop();
    return;
  }
  Engine::Tween::Kill(source);
  // Undoes the fade: a source that began at 0.6 and faded to 0 plays the new clip at 0.6.
  source->m_Volume = m_InitialVolume;
  source->SetClip(std::move(clip));
  source->Play();
}

}  // namespace Framework::Maps
