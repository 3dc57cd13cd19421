#include "ui/NpcNickname.h"

#include "character/FrameworkCharacter.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "social/NicknameDatabase.h"
#include "toolkit/EventHandler.h"
#include "toolkit/Events.h"

namespace Framework::Character {

using Toolkit::CharacterEvents;
using Toolkit::EventHandler;
using Toolkit::Events;

void NpcNickname::Awake() {
  m_Camera = Engine::Camera::main();
  if (FrameworkCharacter* character = m_FrameworkCharacter.Get()) {
    m_CharacterObject = character->gameObject();
    EventHandler::Subscribe(character->gameObject(), CharacterEvents::OnCharacterDeath, this, &NpcNickname::OnCharacterDeath);
    EventHandler::Subscribe(character->gameObject(), CharacterEvents::OnCharacterRevive, this, &NpcNickname::OnCharacterRevive);
  }
  EventHandler::Subscribe(Events::OnChatUserBlocked, this, &NpcNickname::OnChatUserBlocked);
  // A name is shown as typed, markup and all.
  if (Engine::Text* text = m_Text.Get()) text->m_RichText = false;
}

void NpcNickname::OnDestroy() {
  if (Engine::SceneObject* o = m_CharacterObject.Get()) {
    EventHandler::Unsubscribe(o, CharacterEvents::OnCharacterDeath, this, &NpcNickname::OnCharacterDeath);
    EventHandler::Unsubscribe(o, CharacterEvents::OnCharacterRevive, this, &NpcNickname::OnCharacterRevive);
  }
  EventHandler::Unsubscribe(Events::OnChatUserBlocked, this, &NpcNickname::OnChatUserBlocked);
}

std::string NpcNickname::Nickname() const {
  const FrameworkCharacter* character = m_FrameworkCharacter.Get();
  return character ? character->FakeNickname().Nickname() : std::string();
}

void NpcNickname::Start() {
  Engine::Text* text = m_Text.Get();
  if (!text) return;
  const std::string name = Nickname();
  text->SetText(NicknameDatabase::IsNicknameBanned(name) ? std::string(kBlockedText) : name);
}

void NpcNickname::LateUpdate() {
  Engine::Camera* camera = m_Camera.Get();
  if (!camera) return;
  Engine::Vector3 target = camera->transform()->position();
  target.y = transform()->position().y;
  if (glm::length(target - transform()->position()) > 1e-4f) transform()->LookAt(target);
}

void NpcNickname::ShowLabel(bool shown) {
  if (Engine::Text* text = m_Text.Get()) text->gameObject()->SetActive(shown);
}

void NpcNickname::OnCharacterDeath(Engine::Vector3, Engine::Vector3, Engine::SceneObject*) { ShowLabel(false); }
void NpcNickname::OnCharacterRevive() { ShowLabel(true); }

void NpcNickname::OnChatUserBlocked(std::string nickname) {
  // Exactly this name: the case-blind check waits for the next start.
  if (nickname != Nickname()) return;
  if (Engine::Text* text = m_Text.Get()) text->SetText(kBlockedText);
}

}  // namespace Framework::Character
