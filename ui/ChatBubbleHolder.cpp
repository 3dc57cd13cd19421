#include "ui/ChatBubbleHolder.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "toolkit/EventHandler.h"
#include "toolkit/Events.h"
#include "ui/ChatBubble.h"

namespace Framework::Character {

using Toolkit::EventHandler;
using Toolkit::Events;

Engine::SceneObject* ChatBubbleHolder::CharacterObject() const {
  const Engine::Component* character = m_Character.Get();
  return character ? character->gameObject() : gameObject();
}

void ChatBubbleHolder::Awake() {
  if (ChatBubble* bubble = m_Bubble.Get()) bubble->gameObject()->SetActive(false);
  m_Camera = Engine::Camera::main();
}

void ChatBubbleHolder::OnEnable() {
  Engine::SceneObject* scope = CharacterObject();
  if (!scope) return;
  EventHandler::Subscribe(scope, Events::OnFakeChatMessage, this, &ChatBubbleHolder::OnFakeChatMessage);
  m_Subscribed = scope;
}

void ChatBubbleHolder::OnDisable() {
  if (Engine::SceneObject* scope = m_Subscribed.Get())
    EventHandler::Unsubscribe(scope, Events::OnFakeChatMessage, this, &ChatBubbleHolder::OnFakeChatMessage);
  m_Subscribed = nullptr;
}

void ChatBubbleHolder::OnFakeChatMessage(Framework::Chatting::ChatMessagePtr message) {
  ChatBubble* bubble = m_Bubble.Get();
  if (!bubble || !message) return;
  bubble->gameObject()->SetActive(true);
  bubble->Initialize(message);
}

void ChatBubbleHolder::LateUpdate() {
  Engine::Camera* camera = m_Camera.Get();
  if (!camera) return;
  Engine::Vector3 target = camera->transform()->position();
  target.y = transform()->position().y;
  if (glm::length(target - transform()->position()) > 1e-4f) transform()->LookAt(target);
}

}  // namespace Framework::Character
