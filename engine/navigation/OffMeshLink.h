#pragma once
// OffMeshLink: a hand-placed connection between two points of the navmesh that is not walked on the
// mesh itself (a jump across a gap, a drop from a ledge, a ladder). Links found in a map scene when its
// navmesh is built become Detour off-mesh connections; the agent that reaches one either crosses it
// by itself or waits there for the game (NavMeshAgent::autoTraverseOffMeshLink).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {

class Transform;

/// What kind of movement a link stands for; the game picks the animation from it.
enum class OffMeshLinkKind {
  Manual,      ///< authored link of no particular kind
  DropDown,    ///< a drop from a ledge, usually one way
  JumpAcross,  ///< a jump over a gap
};

class OffMeshLink;

/// A link as seen by a path or an agent: where it starts and ends in the direction of travel.
struct OffMeshLinkData {
  bool valid = false;      ///< false: no link (the other fields mean nothing)
  bool activated = false;  ///< the link is open for every agent
  OffMeshLinkKind kind = OffMeshLinkKind::Manual;
  int area = 0;            ///< navmesh area index of the link (NavMesh::GetAreaFromName)
  Vector3 startPos{0, 0, 0};  ///< where the crossing begins (on the side the agent comes from)
  Vector3 endPos{0, 0, 0};    ///< where it lands
  Ref<OffMeshLink> offMeshLink;  ///< the authored component (null for links not from a component)
};

class OffMeshLink : public Component {
  ENGINE_TYPE(OffMeshLink)
 public:
  /// Ends of the link. When a transform is set its world position is used, else the point, which is
  /// local to this object's transform.
  Ref<Transform> m_StartTransform;
  Ref<Transform> m_EndTransform;
  Vector3 m_StartPoint{0, 0, 0};
  Vector3 m_EndPoint{0, 0, 1};
  /// Crossed both ways (true) or only from start to end.
  bool m_BiDirectional = true;
  /// Navmesh area of the link; "Jump" (2) by default. "Not Walkable" makes it unusable.
  int m_Area = 2;
  OffMeshLinkKind m_Kind = OffMeshLinkKind::Manual;
  /// Open for agents. Changing it at run time (SetActivated) opens or closes it on the built navmesh.
  bool m_Activated = true;

  Vector3 startPosition() const;
  Vector3 endPosition() const;

  bool activated() const { return m_Activated; }
  void SetActivated(bool value);
  /// Open for agents now: activated, enabled and on an active object.
  bool IsOpen() const { return m_Activated && isActiveAndEnabled(); }

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Engine
