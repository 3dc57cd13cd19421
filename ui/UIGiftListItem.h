#pragma once
// One row of the gift list: a countdown until its gift is ready, then the gift's title and icon and a
// collect button. Collecting pays the gift and publishes "OnCollectGift".
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Button;
class Image;
class Text;
class Transform;
}  // namespace Engine

namespace Framework::UI {

class GiftData;
class UITimer;

class UIGiftListItem : public Engine::Component {
  ENGINE_TYPE(UIGiftListItem)
 public:
  /// The gift this row shows (owned by the gift list), null before Initialize.
  GiftData* Gift() const { return m_Gift; }
  UITimer* Timer() const { return m_Timer.Get(); }

  /// Shows the countdown look and starts the timer with the gift's time. A gift whose time is not
  /// above 0 is ready at once.
  void Initialize(GiftData* gift);
  /// Collects the gift (the collect button's handler): pays it, hides both looks, publishes
  /// "OnCollectGift". Nothing happens unless the gift is ready.
  void OnClickCollect();

  void Awake() override;
  void OnDestroy() override;

  Engine::Ref<Engine::Text> m_TitleText;
  Engine::Ref<Engine::Image> m_IconImage;
  /// A countdown (step -1, end value 0).
  Engine::Ref<UITimer> m_Timer;
  Engine::Ref<Engine::Transform> m_NotReadyParent;
  Engine::Ref<Engine::Transform> m_ReadyParent;
  Engine::Ref<Engine::Button> m_CollectButton;

 private:
  void OnTimerEnd();

  GiftData* m_Gift = nullptr;
  bool m_ListensToTimer = false;
};

}  // namespace Framework::UI
