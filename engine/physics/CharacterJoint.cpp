/*
 * Keeps a joint's membership in the physics world in step with its component's life: enabling adds
 * it, while disabling, destroying or freeing it removes it if m_World is set.
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

CharacterJoint::CharacterJoint() = default;

CharacterJoint::~CharacterJoint() {
  if (m_World) m_World->RemoveJoint(this);
}

void CharacterJoint::OnEnable() { PhysicsWorld::Ensure().AddJoint(this); }

void CharacterJoint::OnDisable() {
  if (m_World) m_World->RemoveJoint(this);
}

void CharacterJoint::OnDestroy() {
  if (m_World) m_World->RemoveJoint(this);
}

void CharacterJoint::SetConnectedBody(Rigidbody* body) {
  m_ConnectedBody = body;
  Refresh();
}

// Does nothing outside a world; edited fields simply stay stored.
void CharacterJoint::Refresh() {
  if (m_World) m_World->RebuildJoint(this);
}

}  // namespace Engine
