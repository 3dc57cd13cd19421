#include "ui/UIWindowManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiNavigation.h"
#include "engine/ui/UiSystem.h"
#include "ui/UIBaseWindow.h"

namespace Framework::UI {

namespace {

bool IsUnder(const Engine::Component* c, const Engine::Transform* root) {
  for (const Engine::Transform* t = c ? c->transform() : nullptr; t; t = t->parent())
    if (t == root) return true;
  return false;
}

// The focused widget when it belongs to the window on top and can still take input.
Engine::Selectable* FocusIn(const UIBaseWindow* top) {
  Engine::Selectable* s = Engine::UiSystem::selected();
  return s && s->IsInteractable() && IsUnder(s, top->NavigationRoot()) ? s : nullptr;
}

int Sign(float v) { return v > 0.5f ? 1 : (v < -0.5f ? -1 : 0); }

}  // namespace

UIWindowManager* UIWindowManager::Instance() {
  if (ApplicationIsQuitting()) return nullptr;
  if (UIWindowManager* woken = s_Woken.Get(); woken && woken->IsAlive()) return woken;
  return Singleton::Instance();
}

void UIWindowManager::ResetStatics() {
  Singleton::ResetStatics();
  s_Woken = nullptr;
}

void UIWindowManager::Awake() {
  Singleton::Awake();
  if (!s_Woken || !s_Woken->IsAlive()) s_Woken = this;
}

void UIWindowManager::OnDestroy() {
  Singleton::OnDestroy();
  if (s_Woken.Get() == this) s_Woken = nullptr;
}

void UIWindowManager::OnWindowShowed(UIBaseWindow* window) {
  if (!window) return;
  if (window->IsPopup()) {
    // Drawn over everything else of its layer, whatever the editor's order.
    window->transform()->SetAsLastSibling();
  } else {
    // Re-showing the current window must not close it under its own Show (it would end up visible but
    // read as closed, and the shop's page switch would open it again).
    UIBaseWindow* current = m_CurrentWindow.Get();
    if (current && current != window && current->IsOpened()) current->Hide(true);
    m_CurrentWindow = window;
  }
  std::erase_if(m_Open, [window](const Engine::Ref<UIBaseWindow>& w) { return w.Get() == window || !w; });
  m_Open.emplace_back(window);
}

void UIWindowManager::OnWindowHided(UIBaseWindow* window) { Forget(window); }

void UIWindowManager::Forget(UIBaseWindow* window) {
  const auto at = std::find_if(m_Open.begin(), m_Open.end(), [window](const auto& w) { return w.Get() == window; });
  if (at == m_Open.end()) return;
  // The popups opened over it stood on it: they go with it.
  std::vector<UIBaseWindow*> above;
  if (!window->IsPopup())
    for (auto it = at + 1; it != m_Open.end(); ++it)
      if (UIBaseWindow* w = it->Get(); w && w->IsPopup()) above.push_back(w);
  m_Open.erase(at);
  if (Engine::Selectable* s = Engine::UiSystem::selected(); s && IsUnder(s, window->NavigationRoot()))
    Engine::UiSystem::SetSelected(nullptr);
  for (UIBaseWindow* popup : above)
    if (popup->IsOpened()) popup->Hide(false);
}

void UIWindowManager::ClosePopups() {
  for (UIBaseWindow* w : OpenWindows())
    if (w->IsPopup() && w->IsOpened()) w->Hide(false);
}

std::vector<UIBaseWindow*> UIWindowManager::OpenWindows() const {
  std::vector<UIBaseWindow*> out;
  for (const auto& w : m_Open)
    if (UIBaseWindow* window = w.Get(); window && window->IsOpened()) out.push_back(window);
  return out;
}

UIBaseWindow* UIWindowManager::TopWindow() const {
  for (auto it = m_Open.rbegin(); it != m_Open.rend(); ++it)
    if (UIBaseWindow* w = it->Get(); w && w->IsOpened() && w->gameObject()->activeInHierarchy()) return w;
  return nullptr;
}

void UIWindowManager::SetKeyboardCaptured(bool captured) {
  if (m_KeyboardCaptured && !captured) m_CaptureEndedFrame = Engine::Time::frameCount();
  m_KeyboardCaptured = captured;
}

bool UIWindowManager::keyboardCaptured() const {
  return m_KeyboardCaptured || m_CaptureEndedFrame == Engine::Time::frameCount();
}

bool UIWindowManager::HandleNavigation() {
  UIBaseWindow* top = TopWindow();
  if (!top) {
    m_HeldX = m_HeldY = 0;
    return false;
  }
  if (keyboardCaptured()) return true;
  if (Engine::Input::GetButtonDown("Cancel")) {
    top->OnCancel();
    return true;
  }
  if (Engine::Input::GetButtonDown("Submit")) {
    Submit(top);
    return true;
  }
  if (Engine::Input::GetButtonDown("MenuNext")) {
    std::vector<Engine::Selectable*> candidates;
    Engine::UiNavigation::Collect(top->NavigationRoot(), candidates);
    const bool back = Engine::Input::GetKey(Engine::KeyCode::LeftShift) || Engine::Input::GetKey(Engine::KeyCode::RightShift);
    if (Engine::Selectable* next = Engine::UiNavigation::Next(FocusIn(top), candidates, back))
      Engine::UiSystem::SetSelected(next);
    return true;
  }

  // Directions: the arrows and D-pad ("MenuUp" ...) or the movement axes (keys and the left stick).
  int dx = (Engine::Input::GetButton("MenuRight") ? 1 : 0) - (Engine::Input::GetButton("MenuLeft") ? 1 : 0);
  int dy = (Engine::Input::GetButton("MenuUp") ? 1 : 0) - (Engine::Input::GetButton("MenuDown") ? 1 : 0);
  if (dx == 0) dx = Sign(Engine::Input::GetAxisRaw("Horizontal"));
  if (dy == 0) dy = Sign(Engine::Input::GetAxisRaw("Vertical"));
  if (dx != 0 && dy != 0) dx = 0;  // a diagonal moves up or down
  const float now = Engine::Time::unscaledTime();
  const bool fresh = dx != m_HeldX || dy != m_HeldY;
  m_HeldX = dx;
  m_HeldY = dy;
  if (dx == 0 && dy == 0) return true;
  if (fresh) {
    m_RepeatAt = now + kRepeatDelay;
  } else if (now >= m_RepeatAt) {
    m_RepeatAt = now + kRepeatInterval;
  } else {
    return true;
  }
  Move(top, dx, dy);
  return true;
}

void UIWindowManager::Submit(UIBaseWindow* top) {
  Engine::Selectable* focus = FocusIn(top);
  if (auto* button = dynamic_cast<Engine::Button*>(focus)) {
    button->Click();
    return;
  }
  if (auto* toggle = dynamic_cast<Engine::Toggle*>(focus)) {
    toggle->Click();
    return;
  }
  if (auto* field = dynamic_cast<Engine::InputField*>(focus)) {
    field->ActivateInputField();  // typing goes to the field until Enter or Escape ends the edit
    return;
  }
  if (Engine::Button* button = top->DefaultButton()) button->Click();
}

void UIWindowManager::Move(UIBaseWindow* top, int dx, int dy) {
  Engine::Selectable* focus = FocusIn(top);
  // Left and right move a focused slider's value: a twentieth of its range, at least one whole step.
  if (auto* slider = dynamic_cast<Engine::Slider*>(focus); slider && dx != 0) {
    float step = std::abs(slider->m_MaxValue - slider->m_MinValue) / 20.0f;
    if (slider->m_WholeNumbers) step = std::max(1.0f, std::round(step));
    slider->SetValue(slider->value() + static_cast<float>(dx) * step);
    return;
  }
  std::vector<Engine::Selectable*> candidates;
  Engine::UiNavigation::Collect(top->NavigationRoot(), candidates);
  if (candidates.empty()) return;
  Engine::Selectable* next = nullptr;
  if (!focus) {
    // The first move shows where the focus is: on the default button when there is one.
    Engine::Button* preferred = top->DefaultButton();
    next = preferred && std::find(candidates.begin(), candidates.end(), preferred) != candidates.end()
               ? static_cast<Engine::Selectable*>(preferred)
               : candidates.front();
  } else {
    using Engine::UiNavigation::Direction;
    const Direction d = dx > 0 ? Direction::Right : dx < 0 ? Direction::Left : dy > 0 ? Direction::Up : Direction::Down;
    next = Engine::UiNavigation::Find(focus, candidates, d);
  }
  if (next) Engine::UiSystem::SetSelected(next);
}

}  // namespace Framework::UI
