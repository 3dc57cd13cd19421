#pragma once
// The menu's gift button: opens the gift list, counts down to the next gift that becomes ready, and
// shows its ready look from the first ready gift until the last ready one is collected.
//
// Its timer runs a chain over the gifts' times, sorted: at each end it restarts with the time from
// that gift to the next, so it stays in step with the rows' timers, which all started together. Gifts
// with equal times end together (a zero step is taken at once rather than started as a countdown
// that could never end).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Animator;
class Button;
class Transform;
}  // namespace Engine

namespace Framework::UI {

class GiftData;
class UIGiftListPopup;
class UITimer;

class UIGiftButton : public Engine::Component {
  ENGINE_TYPE(UIGiftButton)
 public:
  /// The ready look's flag, also written to the "IsReady" bool of the animator on the same object
  /// (when there is one).
  bool IsReady() const { return m_IsReady; }
  /// Gift times the chain has still to reach, ascending [Units: s from the start of the game].
  const std::vector<int>& Timers() const { return m_Timers; }

  void Awake() override;
  void OnDestroy() override;

  Engine::Ref<UIGiftListPopup> m_Popup;
  /// A countdown (step -1, end value 0).
  Engine::Ref<UITimer> m_Timer;
  Engine::Ref<Engine::Transform> m_ReadyContent;
  Engine::Ref<Engine::Transform> m_NotReadyContent;

 private:
  void OnClick();
  void InitializeTimers();
  void OnTimerEnd();
  void OnCollectGift(GiftData* gift);
  void SetIsReady(bool isReady);

  Engine::Ref<Engine::Button> m_Button;
  Engine::Ref<Engine::Animator> m_Animator;
  std::vector<int> m_Timers;
  bool m_ListensToTimer = false;
  bool m_IsReady = false;
};

}  // namespace Framework::UI
