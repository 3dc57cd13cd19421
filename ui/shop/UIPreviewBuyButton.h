#pragma once
// The shop's "buy the previewed skin" button with its price. The skin page listens to its click.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace Framework::UI::Shop {

class UIPreviewBuyButton : public Engine::Component {
  ENGINE_TYPE(UIPreviewBuyButton)
 public:
  /// Writes `price` in decimal into the price text.
  void SetPrice(int price);

  Engine::Ref<Engine::Button> m_Button;
  Engine::Ref<Engine::Text> m_PriceText;
};

}  // namespace Framework::UI::Shop
