#include "ui/shop/UIPreviewBuyButton.h"

#include <string>

#include "engine/ui/Text.h"

namespace Framework::UI::Shop {

void UIPreviewBuyButton::SetPrice(int price) {
  if (Engine::Text* text = m_PriceText.Get()) text->SetText(std::to_string(price));
}

}  // namespace Framework::UI::Shop
