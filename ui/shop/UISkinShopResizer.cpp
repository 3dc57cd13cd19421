#include "ui/shop/UISkinShopResizer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/Screen.h"

namespace Framework::UI::Shop {

float UISkinShopResizer::ScaleFor(int width, int height) const {
  if (width <= 0 || height <= 0) return 1;
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  // A min above the max (bad editor data) lets the max win rather than hand std::clamp a bad range.
  return std::min(std::max(m_ReferenceAspect / aspect, m_MinScale), m_MaxScale);
}

void UISkinShopResizer::Resize() {
  const float scale = ScaleFor(Engine::Screen::width(), Engine::Screen::height());
  transform()->SetLocalScale(Engine::Vector3(scale));
}

}  // namespace Framework::UI::Shop
