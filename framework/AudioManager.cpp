/*
 * Both play calls end in at most one PlayOneShot, and calls that name no source share one found or
 * added on first need.
 */
#include "framework/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "framework/AudioClipSet.h"

namespace Framework {

Engine::AudioSource* AudioManager::DefaultAudioSorce() {
  if (!m_DefaultAudioSource) {
    Engine::AudioSource* source = GetComponent<Engine::AudioSource>();
    if (!source) source = gameObject()->AddComponent<Engine::AudioSource>();
    m_DefaultAudioSource = source;
  }
  return m_DefaultAudioSource.Get();
}

void AudioManager::PlayAudioClipSet(Engine::AudioSource* source, const AudioClipSet* clipSet) {
  if (!source || !clipSet) return;
  // An empty set yields a null clip, and nothing plays.
  if (std::shared_ptr<Engine::AudioClip> clip = clipSet->GetRandomClip()) source->PlayOneShot(clip);
}

void AudioManager::PlayAudioClipSet(const AudioClipSet* clipSet, float volume) {
  Engine::AudioSource* source = DefaultAudioSorce();
  // The volume stays on the shared source afterwards, even if no clip plays.
  source->m_Volume = volume;
  PlayAudioClipSet(source, clipSet);
}

void AudioManager::Stop() { DefaultAudioSorce()->Stop(); }

}  // namespace Framework
