#pragma once
// A sound emitter on a scene object: one clip it plays (music, a loop, a long effect) and any number of
// one-shots over it. Playback time advances in real (unscaled) time in the AudioSystem, as a device
// plays: a pause menu at timeScale 0 does not freeze the music. A source that is not looping stops by
// itself at the end of its clip.
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace Engine {

class AudioSource : public Component {
  ENGINE_TYPE(AudioSource)
 public:
  // Serialised fields.
  std::shared_ptr<AudioClip> m_Clip;
  /// [Limit: 0..1]
  float m_Volume = 1;
  /// Playback speed; also scales how fast time() advances [Limit: > 0].
  float m_Pitch = 1;
  bool m_Loop = false;
  /// Plays the clip when the component is enabled on an active object.
  bool m_PlayOnAwake = true;
  bool m_Mute = false;
  /// 0 flat (2D), 1 placed in the world (3D).
  float m_SpatialBlend = 0;
  /// [Units: m]
  float m_MinDistance = 1;
  float m_MaxDistance = 500;
  AudioChannel m_Channel = AudioChannel::Effects;

  const std::shared_ptr<AudioClip>& clip() const { return m_Clip; }
  /// Changing the clip stops what is playing.
  void SetClip(std::shared_ptr<AudioClip> clip);

  /// Plays the clip from its start (restarts it when already playing). Needs a clip and an active source.
  void Play();
  /// Stops the clip and this source's one-shots; time goes back to 0.
  void Stop();
  void Pause();
  void UnPause();
  /// Plays `clip` once over whatever this source plays, at volume x volumeScale [Limit: >= 0].
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1);

  /// Playing and not paused.
  bool isPlaying() const { return m_Playing && !m_Paused; }
  bool isPaused() const { return m_Playing && m_Paused; }
  /// Seconds into the clip.
  float time() const { return m_Time; }
  /// Seeks [Limit: 0..clip length].
  void SetTime(float seconds);

  /// What the backend is told now (volume with mixer and mute, the object's position).
  AudioVoiceParams VoiceParams(float volumeScale = 1) const;
  /// Called by the AudioSystem once per frame [unscaledDelta: seconds].
  void Advance(float unscaledDelta);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool m_Playing = false;
  bool m_Paused = false;
  bool m_HasOneShots = false;  // one-shots may still sound: Stop must reach the backend
  float m_Time = 0;
};

/// The ears: the AudioSystem places the backend's listener on the first enabled one every frame.
class AudioListener : public Component {
  ENGINE_TYPE(AudioListener)
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Engine
