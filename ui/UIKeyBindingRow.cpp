#include "ui/UIKeyBindingRow.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/UserBindings.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/ControlNames.h"
#include "ui/UIWindowManager.h"

namespace Framework::UI {

using Engine::UserBindings::KeySlot;

void UIKeyBindingRow::Awake() {
  if (Engine::Button* b = m_Button.Get()) b->onClick.Add({this, &UIKeyBindingRow::BeginRebind});
  Refresh();
}

void UIKeyBindingRow::OnDestroy() {
  if (Engine::Button* b = m_Button.Get()) b->onClick.Remove({this, &UIKeyBindingRow::BeginRebind});
  Capture(false);
}

void UIKeyBindingRow::OnDisable() { CancelRebind(); }

void UIKeyBindingRow::Capture(bool on) {
  if (m_Waiting == on) return;
  m_Waiting = on;
  if (UIWindowManager* windows = UIWindowManager::Instance()) windows->SetKeyboardCaptured(on);
}

void UIKeyBindingRow::BeginRebind() {
  Capture(true);
  // The key (Enter) or click that started the wait is not the new key.
  m_WaitingSince = Engine::Time::frameCount();
  if (Engine::Text* t = m_KeysText.Get()) t->SetText(kWaitingText);
}

void UIKeyBindingRow::CancelRebind() {
  if (!m_Waiting) return;
  Capture(false);
  m_ShownVersion = UINT32_MAX;
  Refresh();
}

void UIKeyBindingRow::Refresh() {
  if (m_Waiting) return;
  m_ShownVersion = Engine::Input::bindingsVersion();
  if (Engine::Text* t = m_KeysText.Get()) t->SetText(ControlNames::KeysOf(KeySlot::Parse(m_Binding)));
}

void UIKeyBindingRow::Update() {
  if (!m_Waiting) {
    if (m_ShownVersion != Engine::Input::bindingsVersion()) Refresh();  // rebound elsewhere, or reset
    return;
  }
  if (Engine::Time::frameCount() == m_WaitingSince) return;
  const auto key = Engine::Input::FirstKeyDown();
  if (!key) return;
  if (*key == Engine::KeyCode::Escape) {
    CancelRebind();
    return;
  }
  const KeySlot slot = KeySlot::Parse(m_Binding);
  Engine::InputBindings bindings = Engine::Input::bindings();
  Capture(false);
  if (Engine::UserBindings::SetFirstKey(bindings, slot, *key)) {
    Engine::Input::SetBindings(std::move(bindings));
    Engine::UserBindings::SaveKeys(Engine::Platform::dataDirectory(), {slot});
  }
  Refresh();
}

}  // namespace Framework::UI
