/*
 * Resolves a link's two ends to world positions and tells the NavigationSystem, when one exists,
 * whether the link is open as it is enabled, disabled or switched.
 */
#include "engine/navigation/OffMeshLink.h"

#include "engine/core/Transform.h"
#include "engine/navigation/NavigationSystem.h"

namespace Engine {

Vector3 OffMeshLink::startPosition() const {
  if (Transform* t = m_StartTransform.Get()) return t->position();
  return transform()->TransformPoint(m_StartPoint);
}

Vector3 OffMeshLink::endPosition() const {
  if (Transform* t = m_EndTransform.Get()) return t->position();
  return transform()->TransformPoint(m_EndPoint);
}

void OffMeshLink::SetActivated(bool value) {
  if (m_Activated == value) return;
  // Stored before the refresh because IsOpen() reads it; a disabled link therefore still reports
  // closed.
  m_Activated = value;
  if (auto* nav = NavigationSystem::Instance()) nav->RefreshLink(this, IsOpen());
}

void OffMeshLink::OnEnable() {
  if (auto* nav = NavigationSystem::Instance()) nav->RefreshLink(this, m_Activated);
}

void OffMeshLink::OnDisable() {
  if (auto* nav = NavigationSystem::Instance()) nav->RefreshLink(this, false);
}

}  // namespace Engine
