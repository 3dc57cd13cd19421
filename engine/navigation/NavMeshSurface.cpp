/*
 * Supplies a surface's build parameters and bake path, falling back to the default parameters and
 * a path made from the scene name.
 */
#include "engine/navigation/NavMeshSurface.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace Engine {

NavMeshBuildParams NavMeshSurface::BuildParams() const {
  if (m_Settings) return m_Settings->Params();
  return NavMeshBuildParams{};
}

std::string NavMeshSurface::BakePath(const Scene& scene) const {
  if (!m_BakedNavMesh.empty()) return m_BakedNavMesh;
  return "Navigation/" + scene.name() + ".navmesh";
}

}  // namespace Engine
