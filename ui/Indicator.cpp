/*
 * Holds a marker's goal and looks up its RectTransform on first use.
 */
#include "ui/Indicator.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace Framework::UI {

void Indicator::SetTarget(Engine::Transform* target, const Engine::Vector3& offset) {
  m_Target = target;
  m_Offset = offset;
}

Engine::RectTransform* Indicator::Rect() const {
  // A null result is not remembered: the next call searches again.
  if (!m_Rect && gameObject()) m_Rect = Engine::RectTransform::Find(gameObject());
  return m_Rect.Get();
}

}  // namespace Framework::UI
