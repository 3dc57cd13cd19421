/*
 * Tracks what a source is playing and mirrors each change to the audio backend under the source's
 * instance id. Play, Pause and Stop set the flags, while Advance moves the source's own clock and
 * notices the end of the clip, since the backend is not asked for its position. Enabling registers
 * the source with AudioSystem; disabling silences it and unregisters it.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace Engine {

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip == m_Clip) return;
  // Stops before the swap so that the backend does not go on playing the old clip. One-shots of a
  // source that is not otherwise playing carry on.
  if (m_Playing) Stop();
  m_Clip = std::move(clip);
  m_Time = 0;
}

void AudioSource::Play() {
  if (!m_Clip) {
    Log::Warning("AudioSource on '{}': Play with no clip", name());
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource on '{}': cannot play while disabled or on an inactive object", name());
    return;
  }
  m_Playing = true;
  m_Paused = false;
  // Play starts from the beginning, so a time set beforehand is lost; to start inside the clip,
  // call SetTime after Play.
  m_Time = 0;
  Audio::backend().Play(GetInstanceID(), m_Clip, 0, VoiceParams());
}

void AudioSource::Stop() {
  const bool wasPlaying = m_Playing;
  m_Playing = false;
  m_Paused = false;
  m_Time = 0;
  // The flag is needed because one-shots can sound while m_Playing is false. It means some were
  // started since the last Stop, not that one is still audible.
  if (wasPlaying || m_HasOneShots) Audio::backend().Stop(GetInstanceID());
  m_HasOneShots = false;
}

void AudioSource::Pause() {
  if (!m_Playing || m_Paused) return;
  m_Paused = true;
  Audio::backend().Pause(GetInstanceID());
}

void AudioSource::UnPause() {
  if (!m_Playing || !m_Paused) return;
  m_Paused = false;
  Audio::backend().Resume(GetInstanceID());
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
  if (!clip) {
    Log::Warning("AudioSource on '{}': PlayOneShot with no clip", name());
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource on '{}': cannot play '{}' while disabled or on an inactive object", name(),
                 clip->name());
    return;
  }
  AudioVoiceParams p = VoiceParams(volumeScale);
  // A one-shot has to end by itself even when the source loops.
  p.loop = false;
  m_HasOneShots = true;
  Audio::backend().PlayOneShot(GetInstanceID(), clip, p);
}

void AudioSource::SetTime(float seconds) {
  const float length = m_Clip ? m_Clip->length() : 0;
  m_Time = Mathf::Clamp(seconds, 0, length);
  if (m_Playing) Audio::backend().Seek(GetInstanceID(), m_Time);
}

AudioVoiceParams AudioSource::VoiceParams(float volumeScale) const {
  AudioVoiceParams p;
  // Volume 0.5, scale 0.8 and mixer gain 0.5 give 0.2. The scale has no upper limit here.
  p.volume = m_Mute ? 0 : Mathf::Clamp01(m_Volume) * std::max(0.0f, volumeScale) * Audio::Gain(m_Channel);
  p.pitch = m_Pitch > 0 ? m_Pitch : 1;
  p.loop = m_Loop;
  p.spatialBlend = Mathf::Clamp01(m_SpatialBlend);
  p.position = transform() ? transform()->position() : Vector3(0);
  p.minDistance = std::max(0.0f, m_MinDistance);
  // Keeps the range from inverting when the fields are set the wrong way round.
  p.maxDistance = std::max(p.minDistance, m_MaxDistance);
  return p;
}

void AudioSource::Advance(float unscaledDelta) {
  // While the audio is paused the device holds the voice where it is: its time must stay with it.
  if (!isPlaying() || !m_Clip || Audio::paused()) return;
  const float length = m_Clip->length();
  m_Time += std::max(0.0f, unscaledDelta) * (m_Pitch > 0 ? m_Pitch : 1);
  if (m_Time >= length) {
    if (m_Loop && length > 0) {
      // The remainder keeps the overshoot and copes with steps longer than the clip: 4.5 s into a
      // 2 s loop becomes 0.5 s. A clip of zero length never gets here, so there is no division by
      // zero.
      m_Time = std::fmod(m_Time, length);
    } else {
      Stop();  // reached the end of its clip
      return;
    }
  }
  Audio::backend().Update(GetInstanceID(), VoiceParams());
}

void AudioSource::OnEnable() {
  AudioSystem::Register(this);
  if (m_PlayOnAwake && m_Clip) Play();
}

void AudioSource::OnDisable() {
  // The test leaves an idle source's time untouched, which Stop would reset.
  if (m_Playing || m_HasOneShots) Stop();
  AudioSystem::Unregister(this);
}

void AudioSource::OnDestroy() { Audio::backend().Release(GetInstanceID()); }

void AudioListener::OnEnable() { AudioSystem::Register(this); }
void AudioListener::OnDisable() { AudioSystem::Unregister(this); }

}  // namespace Engine
