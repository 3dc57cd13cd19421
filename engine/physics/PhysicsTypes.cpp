#include "engine/physics/PhysicsTypes.h"

#include "engine/data/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace Engine {

void RegisterPhysicsTypes() {
  TypeRegistry::Register<Collider>("Engine.Collider").Field("m_IsTrigger", &Collider::m_IsTrigger);
  TypeRegistry::Register<BoxCollider>("Engine.BoxCollider")
      .Base<Collider>()
      .Field("m_Center", &BoxCollider::m_Center)
      .Field("m_Size", &BoxCollider::m_Size);
  TypeRegistry::Register<SphereCollider>("Engine.SphereCollider")
      .Base<Collider>()
      .Field("m_Center", &SphereCollider::m_Center)
      .Field("m_Radius", &SphereCollider::m_Radius);
  TypeRegistry::Register<CapsuleCollider>("Engine.CapsuleCollider")
      .Base<Collider>()
      .Field("m_Center", &CapsuleCollider::m_Center)
      .Field("m_Radius", &CapsuleCollider::m_Radius)
      .Field("m_Height", &CapsuleCollider::m_Height)
      .Field("m_Direction", &CapsuleCollider::m_Direction);
  TypeRegistry::Register<MeshCollider>("Engine.MeshCollider")
      .Base<Collider>()
      .Field("m_Vertices", &MeshCollider::m_Vertices)
      .Field("m_Indices", &MeshCollider::m_Indices);
  TypeRegistry::RegisterEnum<CollisionDetectionMode>({{"Discrete", 0}, {"Continuous", 1}});
  TypeRegistry::Register<Rigidbody>("Engine.Rigidbody")
      .Field("m_Mass", &Rigidbody::m_Mass)
      .Field("m_Drag", &Rigidbody::m_Drag)
      .Field("m_AngularDrag", &Rigidbody::m_AngularDrag)
      .Field("m_UseGravity", &Rigidbody::m_UseGravity)
      .Field("m_IsKinematic", &Rigidbody::m_IsKinematic)
      .Field("m_Constraints", &Rigidbody::m_Constraints)
      .Field("m_SolverVelocityIterations", &Rigidbody::m_SolverVelocityIterations)
      .Field("m_CollisionDetectionMode", &Rigidbody::m_CollisionDetectionMode)
      .Field("m_SleepLinearThreshold", &Rigidbody::m_SleepLinearThreshold)
      .Field("m_SleepAngularThreshold", &Rigidbody::m_SleepAngularThreshold)
      .Field("m_CollisionGroup", &Rigidbody::m_CollisionGroup);
  TypeRegistry::Register<CharacterJoint>("Engine.CharacterJoint")
      .Field("m_ConnectedBody", &CharacterJoint::m_ConnectedBody)
      .Field("m_Anchor", &CharacterJoint::m_Anchor)
      .Field("m_Axis", &CharacterJoint::m_Axis)
      .Field("m_SwingAxis", &CharacterJoint::m_SwingAxis)
      .Field("m_TwistLimit", &CharacterJoint::m_TwistLimit)
      .Field("m_Swing1Limit", &CharacterJoint::m_Swing1Limit)
      .Field("m_Swing2Limit", &CharacterJoint::m_Swing2Limit)
      .Field("m_EnableCollision", &CharacterJoint::m_EnableCollision);
}

}  // namespace Engine
