#pragma once
// The component every map scene carries: the character spawn points under m_SpawnPointParent.
#include <vector>

#include "engine/core/Component.h"

namespace Framework {
class SpawnPoint;
}

namespace Framework::Maps {

class Map : public Engine::Component {
  ENGINE_TYPE(Map)
 public:
  /// Active spawn points under m_SpawnPointParent, in hierarchy order (collected on creation).
  const std::vector<Engine::Ref<SpawnPoint>>& SpawnPoints() const { return m_SpawnPoints; }

  /// Collects the spawn points. Derived maps extend it (call the base first).
  void Awake() override;

  /// Parent of the character spawn points. Set in the editor.
  Engine::Ref<Engine::Transform> m_SpawnPointParent;

 private:
  std::vector<Engine::Ref<SpawnPoint>> m_SpawnPoints;
};

}  // namespace Framework::Maps
