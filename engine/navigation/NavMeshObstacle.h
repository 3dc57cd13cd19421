#pragma once
// NavMeshObstacle: a box or an upright capsule that agents and paths go around. With m_Carve it is
// cut out of the navmesh of its scene (DetourTileCache rebuilds the tiles it covers) while it is
// enabled, and cut again where it moves; the colliders of its object and of its children are then not
// navmesh input, so where such objects stand does not change the navmesh bake. Without m_Carve it
// has no effect on navigation.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

struct NavMeshCarveShape;

enum class NavMeshObstacleShape {
  Capsule,  ///< upright: m_Radius and m_Height about m_Center
  Box,      ///< m_Size about m_Center; turned with the object about the vertical only
};

class NavMeshObstacle : public Component {
  ENGINE_TYPE(NavMeshObstacle)
 public:
  NavMeshObstacleShape m_Shape = NavMeshObstacleShape::Box;
  /// Centre in the object's local space. [Units: m]
  Vector3 m_Center{0, 0, 0};
  /// Box size in the object's local space (scaled with the object). [Units: m]
  Vector3 m_Size{1, 1, 1};
  /// Capsule radius (scaled by the larger of the object's x and z scale) and height (by its y). [Units: m]
  float m_Radius = 0.5f;
  float m_Height = 2.0f;
  /// Cut out of the navmesh instead of being left to the agents.
  bool m_Carve = false;
  /// A carved obstacle is cut again once it has moved this far (or turned or changed size). [Units: m]
  float m_MoveThreshold = 0.1f;

  /// Enabled, on an active object, with m_Carve.
  bool carving() const { return m_Carve && isActiveAndEnabled(); }
  /// The space it takes in the world now.
  NavMeshCarveShape WorldShape() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace Engine
