#include "lift/LiftObject.h"

#include "character/PlayerCharacter.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Canvas.h"
#include "lift/LiftMode.h"
#include "toolkit/EventHandler.h"
#include "toolkit/Scheduler.h"
#include "ui/Indicator.h"
#include "ui/OffScreenIndicator.h"

namespace Framework::Lift {

using Toolkit::EventHandler;
using Toolkit::Events;

void LiftObject::Awake() {
  EventHandler::Subscribe(Events::OnAllTasksCompleted, this, &LiftObject::OnAllTasksCompleted);
  EventHandler::Subscribe(Events::OnMatchStarted, this, &LiftObject::OnMatchStarted);
}

void LiftObject::OnDestroy() {
  EventHandler::Unsubscribe(Events::OnAllTasksCompleted, this, &LiftObject::OnAllTasksCompleted);
  EventHandler::Unsubscribe(Events::OnMatchStarted, this, &LiftObject::OnMatchStarted);
}

void LiftObject::OnMatchStarted() {
  // Nothing pointed at the elevator before it was the last goal: a newcomer had to find it by luck.
  LiftMode* mode = LiftMode::Current();
  if (!mode || !mode->OffScreenIndicator() || !m_BotAwaitPoint || m_Marker) return;
  if (UI::Indicator* marker = mode->OffScreenIndicator()->SetTarget(m_BotAwaitPoint.Get(), Engine::Vec3::zero,
                                                                    m_IndicatorPrefab))
    m_Marker = marker->gameObject();
  SetMarkerAlpha(m_State == LiftState::WaitingClose ? 1.0f : m_IndicatorWaitingAlpha);
}

void LiftObject::SetMarkerAlpha(float alpha) {
  Engine::SceneObject* marker = m_Marker.Get();
  if (!marker) return;
  auto* group = marker->GetComponent<Engine::CanvasGroup>();
  if (!group) group = marker->AddComponent<Engine::CanvasGroup>();
  group->SetAlpha(alpha);
}

void LiftObject::Start() {
  // The state already has this value; setting it again raises OnStateChanged for followers.
  SetState(LiftState::WaitingOpen);
  // Bound to this object: the scheduler skips it if the elevator's scene has gone meanwhile.
  Toolkit::Scheduler::Schedule(static_cast<float>(m_LiftOpenTime), this, &LiftObject::Open);
}

void LiftObject::SetState(LiftState state) {
  // Stored before the signal, so a listener calling State() reads the new value.
  m_State = state;
  OnStateChanged.Invoke(state);
}

void LiftObject::OnAllTasksCompleted() {
  SetState(LiftState::WaitingClose);
  // The marker shown since the match start becomes the goal's (or appears now, for a match whose start
  // this elevator did not see).
  if (!m_Marker) OnMatchStarted();
  SetMarkerAlpha(1.0f);
  Toolkit::Scheduler::Schedule(static_cast<float>(m_LiftCloseTime), this, &LiftObject::OnStartClosing);
}

void LiftObject::OnStartClosing() {
  // Closed is set before the mode is told, so from here on the trigger ignores anyone entering.
  Close();
  if (LiftMode* mode = LiftMode::Current()) mode->OnLiftStartClosing();
}

void LiftObject::OnTriggerEnter(Engine::Collider* other) {
  if (!other) return;
  // The collider may sit on a child such as a limb, but the PlayerCharacter is looked up on the
  // root only.
  Engine::Transform* root = other->transform()->root();
  if (!root->gameObject()->GetComponent<Controller::Character::PlayerCharacter>()) return;
  if (m_State != LiftState::WaitingClose) return;
  if (LiftMode* mode = LiftMode::Current()) mode->OnPlayerEnterLift();
}

}  // namespace Framework::Lift
