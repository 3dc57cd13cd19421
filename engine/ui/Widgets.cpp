// Selectable, Button, Toggle, ToggleGroup and InputField: the widgets a player acts on.
#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Utf8.h"

namespace Engine {

// ---- Selectable ----

bool Selectable::IsInteractable() const {
  // The CanvasGroup lookup comes last, so it is made only when the widget's own flag and activity
  // pass.
  return m_Interactable && isActiveAndEnabled() && CanvasGroup::On(gameObject()).interactable;
}

void Selectable::OnEnable() { UiSystem::Register(this); }
void Selectable::OnDisable() { UiSystem::Unregister(this); }

// ---- Button ----

bool Button::Click() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

// ---- Toggle ----

void Toggle::Set(bool value, bool notify) {
  if (value == m_IsOn) return;
  ToggleGroup* g = m_Group.Get();
  // The group's rules bind only while both the group and this toggle are active; otherwise the
  // value changes freely.
  const bool inGroup = g && g->isActiveAndEnabled() && isActiveAndEnabled();
  // The group keeps one toggle on unless it allows none: turning the on one off is refused.
  if (!value && inGroup && !g->m_AllowSwitchOff) return;
  m_IsOn = value;
  // m_IsOn is already set, so handlers of the others' off events find this toggle on. Those events
  // come before this toggle's own.
  if (value && inGroup) g->TurnedOn(this, notify);
  if (notify) onValueChanged.Invoke(m_IsOn);
}

void Toggle::SetIsOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

bool Toggle::Click() {
  if (!IsInteractable()) return false;
  // The group may still refuse the flip, so true means that the tap was accepted, not that the
  // value changed.
  SetIsOn(!m_IsOn);
  return true;
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (group == m_Group.Get()) return;
  if (ToggleGroup* old = m_Group.Get()) old->Leave(this);
  m_Group = group;
  // An inactive toggle only stores the group; OnEnable joins it later.
  if (group && isActiveAndEnabled()) {
    group->Join(this);
    if (m_IsOn) group->TurnedOn(this, true);
  }
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = m_Group.Get()) {
    g->Join(this);
    if (m_IsOn && g->isActiveAndEnabled()) g->TurnedOn(this, true);
  }
}

void Toggle::OnDisable() {
  // m_Group is kept, so enabling again rejoins the group, at the end of its order.
  if (ToggleGroup* g = m_Group.Get()) g->Leave(this);
  Selectable::OnDisable();
}

// ---- ToggleGroup ----

void ToggleGroup::Join(Toggle* t) {
  if (std::find(m_Toggles.begin(), m_Toggles.end(), t) == m_Toggles.end()) m_Toggles.push_back(t);
}

void ToggleGroup::Leave(Toggle* t) { std::erase(m_Toggles, t); }

void ToggleGroup::TurnedOn(Toggle* on, bool notify) {
  // A copy: handlers of the others' events may change the group.
  const std::vector<Toggle*> members = m_Toggles;
  for (Toggle* t : members) {
    if (t == on || !t->m_IsOn) continue;
    // Written directly because Set would refuse to turn a member off when m_AllowSwitchOff is
    // false.
    t->m_IsOn = false;
    if (notify) t->onValueChanged.Invoke(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(m_Toggles.begin(), m_Toggles.end(), [](const Toggle* t) { return t->m_IsOn; });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : m_Toggles)
    if (t->m_IsOn) out.push_back(t);
  return out;
}

// Clears the whole group even when m_AllowSwitchOff is false. It loops over a copy because a
// handler may make toggles join or leave.
void ToggleGroup::SetAllTogglesOff(bool notify) {
  const std::vector<Toggle*> members = m_Toggles;
  for (Toggle* t : members) {
    if (!t->m_IsOn) continue;
    t->m_IsOn = false;
    if (notify) t->onValueChanged.Invoke(false);
  }
}

// ---- InputField ----

std::string InputField::Limited(const std::string& text) const {
  std::string out = text;
  if (m_LineType == LineType::SingleLine) std::erase_if(out, [](char c) { return c == '\n' || c == '\r'; });
  // Runs after line breaks are removed, so they use up none of the limit: "ab\ncd" with limit 3
  // gives "abc". The count is in code points, so no character is cut in half. A limit of 0 means
  // no limit.
  if (m_CharacterLimit > 0) out = std::string(Utf8::Prefix(out, static_cast<size_t>(m_CharacterLimit)));
  return out;
}

void InputField::Show() {
  if (Text* t = m_TextComponent.Get()) {
    // What was typed shows as typed: tags in it are never markup.
    t->m_RichText = false;
    t->SetText(m_Text);
  }
}

void InputField::SetCharacterLimit(int limit) {
  m_CharacterLimit = std::max(0, limit);
  // Applies the new limit to the present text, and raises onValueChanged if that shortened it.
  SetText(m_Text);
}

void InputField::SetText(const std::string& text) {
  std::string limited = Limited(text);
  if (limited == m_Text) return;
  m_Text = std::move(limited);
  // The label is updated before the handlers run, so they see both in step.
  Show();
  onValueChanged.Invoke(m_Text);
}

void InputField::SetTextWithoutNotify(const std::string& text) {
  m_Text = Limited(text);
  // There is no equality check here, so the label is refreshed even when the text is the same.
  Show();
}

bool InputField::Submit(const std::string& text) {
  if (!IsInteractable() || m_ReadOnly) return false;
  SetText(text);
  // Cleared before onEndEdit, so a handler that deactivates or disables the field does not raise
  // the event a second time.
  m_Focused = false;
  onEndEdit.Invoke(m_Text);
  return true;
}

void InputField::ActivateInputField() {
  if (IsInteractable() && !m_ReadOnly) m_Focused = true;
}

void InputField::DeactivateInputField() {
  if (!m_Focused) return;
  m_Focused = false;
  onEndEdit.Invoke(m_Text);
}

void InputField::CancelInputField() {
  if (!m_Focused) return;
  m_Focused = false;
  m_Cancelling = true;
  onEndEdit.Invoke(m_Text);
  m_Cancelling = false;
}

void InputField::OnDisable() {
  // Ends a running edit first, so disabling a focused field still reports its text through
  // onEndEdit.
  DeactivateInputField();
  Selectable::OnDisable();
}

}  // namespace Engine
