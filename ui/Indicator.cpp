#include "ui/Indicator.h"

#include "engine/core/Transform.h"

namespace Framework::UI {

void Indicator::SetTarget(Engine::Transform* target, const Engine::Vector3& offset) {
  m_Target = target;
  m_Offset = offset;
}

}  // namespace Framework::UI
