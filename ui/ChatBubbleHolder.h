#pragma once
// Holds a character's speech bubble: every "OnFakeChatMessage" published on the character's scene
// object (its own lines, a bot's made-up ones) shows in the bubble. The bubble starts hidden.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "social/ChatMessage.h"

namespace Engine {
class Camera;
class SceneObject;
}  // namespace Engine

namespace Framework::Character {

class ChatBubble;

class ChatBubbleHolder : public Engine::Component {
  ENGINE_TYPE(ChatBubbleHolder)
 public:
  static constexpr const char* kFullTypeName = "Framework.Character.ChatBubbleHolder";

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  // ---- Set in the editor ----
  /// The character whose scene object carries the chat events.
  Engine::Ref<Engine::Component> m_Character;
  Engine::Ref<ChatBubble> m_Bubble;
  /// The main camera, taken at creation.
  Engine::Ref<Engine::Camera> m_Camera;

 private:
  void OnFakeChatMessage(Framework::Chatting::ChatMessagePtr message);
  Engine::SceneObject* CharacterObject() const;

  Engine::Ref<Engine::SceneObject> m_Subscribed;
};

}  // namespace Framework::Character
