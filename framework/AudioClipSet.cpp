/*
 * Draws an index from the clip count; an empty set returns before any draw.
 */
#include "framework/AudioClipSet.h"

#include "engine/core/Random.h"

namespace Framework {

std::shared_ptr<Engine::AudioClip> AudioClipSet::GetRandomClip() const {
  if (clips.empty()) return nullptr;
  return clips[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(clips.size())))];
}

}  // namespace Framework
