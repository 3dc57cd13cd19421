#include "ui/UIManager.h"

#include "character/PlayerCharacter.h"
#include "character/PlayerInput.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "toolkit/EventHandler.h"
#include "framework/FrameworkManager.h"
#include "framework/GameMatch.h"
#include "ui/UIBaseWindow.h"
#include "ui/UIMenuWindow.h"
#include "ui/UIChat.h"
#include "ui/UIPauseWindow.h"
#include "ui/UIWindowManager.h"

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

UIManager* UIManager::Existing() {
  UIManager* woken = s_Woken.Get();
  return woken && woken->IsAlive() && !ApplicationIsQuitting() ? woken : nullptr;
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
  m_FocusLosses = Engine::Application::focusLossCount();
  SetActive(m_Input, false);
  if (UIMenuWindow* menu = m_MenuWindow.Get()) menu->Show(false);
  SetActive(m_GameUI, false);
}

void UIManager::OnMatchWillStart() {
  // The menu's popups (the gift list) never outlive the menu.
  if (UIWindowManager* windows = UIWindowManager::Instance()) windows->ClosePopups();
  SetActive(m_MenuUI, false);
}

void UIManager::OnMatchStarted() {
  if (UIMenuWindow* menu = m_MenuWindow.Get()) menu->Hide(false);
  SetActive(m_Input, true);
  SetActive(m_GameUI, true);
  m_MatchRunning = true;
  // A focus lost during the load is not this match's.
  m_FocusLosses = Engine::Application::focusLossCount();
}

void UIManager::OnMatchEnded(Framework::GameMatch::GameMatchResult result) {
  m_MatchRunning = false;
  if (UIPauseWindow* pause = m_PauseWindow.Get(); pause && pause->IsPaused()) pause->Resume();
  BlockPlayerInput(false);
  SetActive(m_GameUI, false);
  SetActive(m_MenuUI, true);
  SetActive(m_Input, false);
  Engine::Input::SetCursorLocked(false);
  if (UIMenuWindow* menu = m_MenuWindow.Get()) menu->Show(false);
}

void UIManager::Update() {
  UIWindowManager* windows = UIWindowManager::Instance();
  const bool windowOnTop = windows && windows->HandleNavigation();
  m_WindowOnTop = windowOnTop;
  const uint32_t losses = Engine::Application::focusLossCount();
  const bool focusLost = losses != m_FocusLosses;
  m_FocusLosses = losses;
  UIPauseWindow* pause = m_PauseWindow.Get();
  bool paused = windowOnTop;
  // The chat takes the keys and the mouse while it is open: "Chat" (T, Enter) opens it with the keyboard
  // in its field, "Cancel" (Escape) closes it rather than pausing (Escape inside the field closes it
  // through the field).
  Chatting::UIChat* chat = m_ChatUI.Get();
  bool chatOpen = false, escapeTaken = false;
  if (chat && m_MatchRunning && !windowOnTop && chat->gameObject()->activeInHierarchy()) {
    chatOpen = chat->TakesInput();
    if (chatOpen && Engine::Input::GetButtonDown("Cancel")) {
      chat->ShowOrHide(false);
      chatOpen = false;
      escapeTaken = true;
    } else if (!chatOpen && Engine::Input::GetButtonDown("Chat")) {
      chat->OpenForTyping();
      chatOpen = true;
    }
  }
  if (m_MatchRunning && !windowOnTop && pause &&
      (focusLost || (!chatOpen && !escapeTaken && Engine::Input::GetButtonDown("Pause")))) {
    pause->Show(false);
    paused = m_WindowOnTop = true;
  }
  // Mouse look only while playing with nothing over the match; Alt or the middle button frees the
  // cursor for the HUD's buttons without stopping the character.
  const bool held = paused || chatOpen;
  const bool locked = m_MatchRunning && !held && !Engine::Input::GetButton("FreeCursor");
  Engine::Input::SetCursorLocked(locked);
  if (m_MatchRunning) BlockPlayerInput(held);
}

void UIManager::BlockPlayerInput(bool blocked) {
  Framework::FrameworkManager* driver = Framework::FrameworkManager::Instance();
  Framework::GameMatch* match = driver ? driver->CurrentMatch() : nullptr;
  Controller::Character::PlayerCharacter* player = match ? match->GetLocalPlayer() : nullptr;
  if (!player) return;
  for (Controller::Character::PlayerInput* input : player->GetComponents<Controller::Character::PlayerInput>())
    input->SetBlockedByUi(blocked);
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
