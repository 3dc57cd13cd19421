/*
 * Switches the menu, the in-game UI, the input controls and the cursor lock as match events
 * arrive, and offers itself as a singleton to other UI code. Start sets up the menu state,
 * OnMatchWillStart and OnMatchStarted move to the playing state, and OnMatchEnded goes back.
 * s_Woken remembers an instance whose Awake has run, and Instance prefers it to the base lookup.
 */
#include "ui/UIManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "toolkit/EventHandler.h"
#include "ui/UIMenuWindow.h"

namespace Framework::UI {

using Toolkit::EventHandler;
using Toolkit::Events;

namespace {

void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active) {
  if (Engine::SceneObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

UIManager* UIManager::Instance() {
  // Callers get null during shutdown, so they have to check the result, as UIGiftTimer does.
  if (ApplicationIsQuitting()) return nullptr;
  // The base lookup below serves calls made before an instance has woken, or after the remembered
  // one has died.
  if (UIManager* woken = s_Woken.Get(); woken && woken->IsAlive()) return woken;
  return Singleton::Instance();
}

void UIManager::ResetStatics() {
  Singleton::ResetStatics();
  s_Woken = nullptr;
}

void UIManager::Awake() {
  Singleton::Awake();
  // A live instance keeps its place; a later one takes over only when the earlier one is gone.
  if (!s_Woken || !s_Woken->IsAlive()) s_Woken = this;
  EventHandler::Subscribe(Events::OnMatchPaused, this, &UIManager::OnMatchPaused);
  EventHandler::Subscribe(Events::OnMatchStarted, this, &UIManager::OnMatchStarted);
  EventHandler::Subscribe(Events::OnMatchWillStart, this, &UIManager::OnMatchWillStart);
  EventHandler::Subscribe(Events::OnMatchEnded, this, &UIManager::OnMatchEnded);
  EventHandler::Subscribe(Events::OnGameFinished, this, &UIManager::OnGameFinished);
}

void UIManager::OnDestroy() {
  Singleton::OnDestroy();
  // Only the remembered instance clears the reference, so destroying a duplicate leaves the live
  // one reachable.
  if (s_Woken.Get() == this) s_Woken = nullptr;
  EventHandler::Unsubscribe(Events::OnMatchPaused, this, &UIManager::OnMatchPaused);
  EventHandler::Unsubscribe(Events::OnMatchStarted, this, &UIManager::OnMatchStarted);
  EventHandler::Unsubscribe(Events::OnMatchWillStart, this, &UIManager::OnMatchWillStart);
  EventHandler::Unsubscribe(Events::OnMatchEnded, this, &UIManager::OnMatchEnded);
  EventHandler::Unsubscribe(Events::OnGameFinished, this, &UIManager::OnGameFinished);
}

void UIManager::Start() {
  SetActive(m_Input, false);
  if (UIMenuWindow* menu = m_MenuWindow.Get()) menu->Show(false);
  SetActive(m_GameUI, false);
}

void UIManager::OnMatchWillStart() { SetActive(m_MenuUI, false); }

void UIManager::OnMatchStarted() {
  if (UIMenuWindow* menu = m_MenuWindow.Get()) menu->Hide(false);
  SetActive(m_Input, true);
  SetActive(m_GameUI, true);
  // Mouse look while playing; a free cursor again in the menus.
  Engine::Input::SetCursorLocked(true);
}

void UIManager::OnMatchEnded(Framework::GameMatch::GameMatchResult result) {
  SetActive(m_GameUI, false);
  SetActive(m_MenuUI, true);
  SetActive(m_Input, false);
  Engine::Input::SetCursorLocked(false);
  if (UIMenuWindow* menu = m_MenuWindow.Get()) menu->Show(false);
}

void UIManager::DoShake(Engine::Transform* target) {
  if (!target) return;
  // Repeated refusals restart the shake instead of piling shakes on top of each other.
  Engine::Tween::Complete(target);
  // Only the z angle of the shake is applied, with x and y written as 0, so the target tilts about
  // one axis. The end callback sets a fixed rotation, not the one the target had before the shake.
  Engine::Tween::Shake([target] { return target->localEulerAngles(); },
                       [target](Engine::Vector3 angles) { target->SetLocalEulerAngles({0, 0, angles.z}); },
                       0.5f, 75.0f, 10, 25.0f, true)
      .SetTarget(target)
      .OnComplete([target] { target->SetLocalRotation(Engine::Quaternion(1, 0, 0, 0)); });
}

}  // namespace Framework::UI
