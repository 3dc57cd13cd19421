#pragma once
// A ragdoll joint: holds this object's Rigidbody to the connected body (or to its place in the world
// when there is none) at the anchor, letting it swing within a cone and twist within a limit
// (Bullet's cone-twist constraint). The rest pose is the pose when the joint joins the world.
#include "engine/core/Component.h"

class btConeTwistConstraint;

namespace Engine {

class PhysicsWorld;
class Rigidbody;

class CharacterJoint : public Component {
  ENGINE_TYPE(CharacterJoint)
 public:
  CharacterJoint();
  ~CharacterJoint() override;

  /// The parent bone's body; null holds the body to the world.
  Ref<Rigidbody> m_ConnectedBody;
  /// Pivot in this object's local space. [Units: local units]
  Vector3 m_Anchor{0, 0, 0};
  /// Twist axis in this object's local space.
  Vector3 m_Axis{1, 0, 0};
  /// First swing axis in this object's local space (made perpendicular to m_Axis).
  Vector3 m_SwingAxis{0, 1, 0};
  /// Twist either way around m_Axis. [Limit: 0..180] [Units: degrees]
  float m_TwistLimit = 20.0f;
  /// Swing around m_SwingAxis. [Limit: 0..180] [Units: degrees]
  float m_Swing1Limit = 40.0f;
  /// Swing around the third axis (m_Axis × m_SwingAxis). [Limit: 0..180] [Units: degrees]
  float m_Swing2Limit = 40.0f;
  /// Whether the two connected bodies collide with each other.
  bool m_EnableCollision = false;

  Rigidbody* connectedBody() const { return m_ConnectedBody.Get(); }
  /// Rebuilds the joint from the current poses.
  void SetConnectedBody(Rigidbody* body);
  /// True while the constraint is in the world (both bodies present).
  bool IsActive() const { return m_Constraint != nullptr; }
  /// Re-reads the m_ fields and rebuilds the joint from the current poses.
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  btConeTwistConstraint* m_Constraint = nullptr;  // owned by the world
  PhysicsWorld* m_World = nullptr;
  Rigidbody* m_BuiltBodyA = nullptr;
  Rigidbody* m_BuiltBodyB = nullptr;
  int m_WorldIndex = -1;
  bool m_ReportedNoBody = false;
};

}  // namespace Engine
