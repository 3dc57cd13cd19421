/*
 * Takes one gift from its countdown to its collection and switches the row's two looks along the
 * way. Initialize either starts the timer or, when there is nothing to count down, calls
 * OnTimerEnd directly, so both routes fill in the title, the icon and the ready look in one place.
 * The row holds a plain pointer to the gift, which therefore has to stay valid for as long as the
 * row uses it.
 */
#include "ui/UIGiftListItem.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lift/UITimer.h"
#include "toolkit/EventHandler.h"
#include "ui/GiftData.h"

namespace Framework::UI {

namespace {

void SetActive(const Engine::Ref<Engine::Transform>& t, bool active) {
  if (Engine::Transform* transform = t.Get()) transform->gameObject()->SetActive(active);
}

}  // namespace

void UIGiftListItem::Awake() {
  if (Engine::Button* button = m_CollectButton.Get()) button->onClick.Add({this, &UIGiftListItem::OnClickCollect});
}

void UIGiftListItem::OnDestroy() {
  if (Engine::Button* button = m_CollectButton.Get()) button->onClick.Remove({this, &UIGiftListItem::OnClickCollect});
  if (UITimer* timer = m_Timer.Get(); timer && m_ListensToTimer) timer->OnEnd.Remove({this, &UIGiftListItem::OnTimerEnd});
}

void UIGiftListItem::Initialize(GiftData* gift) {
  m_Gift = gift;
  if (Engine::Text* title = m_TitleText.Get()) title->SetText("");
  SetActive(m_ReadyParent, false);
  SetActive(m_NotReadyParent, true);
  // A null gift leaves the row in its not-ready look, with no timer started.
  if (!gift) return;
  UITimer* timer = m_Timer.Get();
  // A countdown started at its end value would never reach it: such a gift is ready now.
  if (!timer || gift->Time() <= timer->endValue) {
    OnTimerEnd();
    return;
  }
  timer->StartTimer(gift->Time());
  timer->OnEnd.Add({this, &UIGiftListItem::OnTimerEnd});
  m_ListensToTimer = true;
}

void UIGiftListItem::OnTimerEnd() {
  // The handler serves one countdown and then removes itself. When Initialize calls this directly
  // the flag is still false, and there is nothing to remove.
  if (UITimer* timer = m_Timer.Get(); timer && m_ListensToTimer) {
    timer->OnEnd.Remove({this, &UIGiftListItem::OnTimerEnd});
    m_ListensToTimer = false;
  }
  if (!m_Gift) return;
  if (!m_Gift->IsCollected()) m_Gift->MarkReady();
  if (Engine::Text* title = m_TitleText.Get()) title->SetText(m_Gift->Title());
  if (Engine::Image* icon = m_IconImage.Get()) icon->SetSprite(m_Gift->Sprite());
  SetActive(m_ReadyParent, true);
  SetActive(m_NotReadyParent, false);
}

void UIGiftListItem::OnClickCollect() {
  // The button sits in the ready look, so only a ready gift can be collected; guard all the same.
  if (!m_Gift || !m_Gift->IsReady()) return;
  // Collecting comes before the event, because UIGiftButton answers it by looking for ready gifts
  // that are not collected yet.
  m_Gift->Collect();
  SetActive(m_ReadyParent, false);
  SetActive(m_NotReadyParent, false);
  Toolkit::EventHandler::Execute<GiftData*>(Toolkit::Events::OnCollectGift, m_Gift);
}

}  // namespace Framework::UI
