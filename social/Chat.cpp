#include "social/Chat.h"

#include "engine/core/Log.h"
#include "framework/StoredKeys.h"
#include "toolkit/StoredSettingsPro.h"

namespace Framework::Chatting {

void Chat::Send(ChatMessagePtr message) {
  if (!message) {
    Engine::Log::Error("Chat '{}': Send was given no message", name());
    return;
  }
  m_OnMessageReceived.Invoke(std::move(message));
}

bool Chat::IsChatEnabled() {
  return Toolkit::StoredSettingsPro::GetBool(StoredKeys::IsChatEnabled, StoredKeys::IsChatEnabledDefault);
}
void Chat::SetIsChatEnabled(bool value) { Toolkit::StoredSettingsPro::SetBool(StoredKeys::IsChatEnabled, value); }
bool Chat::IsChatFilterEnabled() {
  return Toolkit::StoredSettingsPro::GetBool(StoredKeys::IsChatFilterEnabled, StoredKeys::IsChatFilterEnabledDefault);
}
void Chat::SetIsChatFilterEnabled(bool value) {
  Toolkit::StoredSettingsPro::SetBool(StoredKeys::IsChatFilterEnabled, value);
}

}  // namespace Framework::Chatting
