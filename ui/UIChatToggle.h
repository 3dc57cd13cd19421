#pragma once
// The two chat switches of the settings, each beside its toggle: the chat on or off (Chat::IsChatEnabled,
// seen at the next match start) and the chat-filter preference (Chat::IsChatFilterEnabled). Each takes
// the stored value without raising the toggle's change notice, then writes every change back.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Toggle;
}

namespace Framework::UI::Chatting {

class UIChatToggle : public Engine::Component {
  ENGINE_TYPE(UIChatToggle)
 public:
  static constexpr const char* kFullTypeName = "Framework.UI.Chatting.UIChatToggle";
  void Awake() override;
  void OnDestroy() override;
  /// The toggle on the same scene object, taken at creation.
  Engine::Ref<Engine::Toggle> m_Toggle;

 private:
  void OnValueChanged(bool value);
};

class UIChatFilterToggle : public Engine::Component {
  ENGINE_TYPE(UIChatFilterToggle)
 public:
  static constexpr const char* kFullTypeName = "Framework.UI.Chatting.UIChatFilterToggle";
  void Awake() override;
  void OnDestroy() override;
  Engine::Ref<Engine::Toggle> m_Toggle;

 private:
  void OnValueChanged(bool value);
};

}  // namespace Framework::UI::Chatting
