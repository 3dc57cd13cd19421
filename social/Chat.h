#pragma once
// A chat channel: every message sent on it reaches the listeners of OnMessageReceived (the chat window),
// in the order they were added. Also the two stored chat switches.
//
//   chat->OnMessageReceived().Add({this, &UIChat::OnMessageReceived});   // void(ChatMessagePtr)
//   chat->Send(std::make_shared<ChatMessage>("You", "hi"));
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "social/ChatMessage.h"

namespace Framework::Chatting {

class Chat : public Engine::Component {
  ENGINE_TYPE(Chat)
 public:
  Engine::Signal<ChatMessagePtr>& OnMessageReceived() { return m_OnMessageReceived; }

  /// Passes `message` to every listener (a null message is refused, logged).
  void Send(ChatMessagePtr message);

  /// Whether the chat window is shown during matches (stored "IsChatEnabled", default true).
  static bool IsChatEnabled();
  static void SetIsChatEnabled(bool value);
  /// The player's chat-filter preference (stored "IsChatFilterEnabled", default false); only its toggle
  /// reads it.
  static bool IsChatFilterEnabled();
  static void SetIsChatFilterEnabled(bool value);

 private:
  Engine::Signal<ChatMessagePtr> m_OnMessageReceived;
};

/// The match-wide channel placed in the start scene.
class GlobalChat : public Chat {
  ENGINE_TYPE(GlobalChat)
};

}  // namespace Framework::Chatting
