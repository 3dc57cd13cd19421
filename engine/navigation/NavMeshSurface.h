#pragma once
// NavMeshSurface: put one in a map scene to give it a navmesh. When the scene loads, the navigation
// system builds the mesh from the scene's static colliders (on m_LayerMask) and its OffMeshLinks with
// m_Settings, or loads the bake when one exists and matches (NavMeshBake.h).
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/navigation/NavMeshBuildSettings.h"

namespace Engine {

class Scene;

class NavMeshSurface : public Component {
  ENGINE_TYPE(NavMeshSurface)
 public:
  /// Build settings asset; null means the defaults of NavMeshBuildSettings.
  std::shared_ptr<NavMeshBuildSettings> m_Settings;
  /// Layers whose static colliders are walked on or block.
  int m_LayerMask = -1;
  /// Bake asset path relative to the assets root; empty = "Navigation/<scene name>.navmesh".
  std::string m_BakedNavMesh;
  /// Use the bake when it matches (false: always build at load).
  bool m_UseBake = true;

  NavMeshBuildParams BuildParams() const;
  /// The bake path this surface uses in `scene`.
  std::string BakePath(const Scene& scene) const;
};

}  // namespace Engine
