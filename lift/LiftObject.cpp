/*
 * Drives the elevator's state from two scheduled delays and one event. Start schedules the
 * opening, OnAllTasksCompleted starts the wait and schedules the departure, and the trigger turns
 * a player's entry during that wait into a win through LiftMode.
 */
#include "lift/LiftObject.h"

#include "character/PlayerCharacter.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "lift/LiftMode.h"
#include "toolkit/EventHandler.h"
#include "toolkit/Scheduler.h"
#include "ui/OffScreenIndicator.h"

namespace Framework::Lift {

using Toolkit::EventHandler;
using Toolkit::Events;

void LiftObject::Awake() {
  EventHandler::Subscribe(Events::OnAllTasksCompleted, this, &LiftObject::OnAllTasksCompleted);
}

void LiftObject::OnDestroy() {
  EventHandler::Unsubscribe(Events::OnAllTasksCompleted, this, &LiftObject::OnAllTasksCompleted);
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
  if (LiftMode* mode = LiftMode::Current(); mode && mode->OffScreenIndicator() && m_BotAwaitPoint)
    mode->OffScreenIndicator()->SetTarget(m_BotAwaitPoint.Get(), Engine::Vec3::zero, m_IndicatorPrefab);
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
