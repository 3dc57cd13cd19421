#include "ui/UIChatToggle.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Toggle.h"
#include "social/Chat.h"

namespace Framework::UI::Chatting {

using Framework::Chatting::Chat;

void UIChatToggle::Awake() {
  m_Toggle = gameObject()->GetComponent<Engine::Toggle>();
  if (Engine::Toggle* t = m_Toggle.Get()) {
    t->SetIsOnWithoutNotify(Chat::IsChatEnabled());
    t->onValueChanged.Add({this, &UIChatToggle::OnValueChanged});
  }
}
void UIChatToggle::OnDestroy() {
  if (Engine::Toggle* t = m_Toggle.Get()) t->onValueChanged.Remove({this, &UIChatToggle::OnValueChanged});
}
void UIChatToggle::OnValueChanged(bool value) { Chat::SetIsChatEnabled(value); }

void UIChatFilterToggle::Awake() {
  m_Toggle = gameObject()->GetComponent<Engine::Toggle>();
  if (Engine::Toggle* t = m_Toggle.Get()) {
    t->SetIsOnWithoutNotify(Chat::IsChatFilterEnabled());
    t->onValueChanged.Add({this, &UIChatFilterToggle::OnValueChanged});
  }
}
void UIChatFilterToggle::OnDestroy() {
  if (Engine::Toggle* t = m_Toggle.Get()) t->onValueChanged.Remove({this, &UIChatFilterToggle::OnValueChanged});
}
void UIChatFilterToggle::OnValueChanged(bool value) { Chat::SetIsChatFilterEnabled(value); }

}  // namespace Framework::UI::Chatting
