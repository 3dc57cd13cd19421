#include "ui/shop/SkinShopRotation.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace Framework::UI::Shop {

void SkinShopRotation::Update() {
  if (!Engine::Input::GetMouseButton(0)) return;
  const float degrees = -Engine::Input::GetAxis("Mouse X") * m_RotationSpeed * Engine::Time::deltaTime();
  if (degrees != 0) transform()->Rotate(Engine::Vector3(0, degrees, 0));  // about its own up axis
}

}  // namespace Framework::UI::Shop
