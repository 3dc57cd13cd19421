#pragma once
// A set of interchangeable sounds (win, loss, damage, ...); one is picked at random each time.
#include <memory>
#include <vector>

#include "engine/data/Asset.h"

namespace Engine {
class AudioClip;
}

namespace Framework {

class AudioClipSet : public Engine::DataAsset {
  ENGINE_TYPE(AudioClipSet)
 public:
  const std::vector<std::shared_ptr<Engine::AudioClip>>& Clips() const { return clips; }
  /// A uniformly random clip; null when the set is empty.
  std::shared_ptr<Engine::AudioClip> GetRandomClip() const;

  std::vector<std::shared_ptr<Engine::AudioClip>> clips;
};

}  // namespace Framework
