#include "social/FakeChat.h"

#include "ai/ChattingAI.h"
#include "ai/FrameworkNpcAgent.h"
#include "character/BaseCharacter.h"
#include "character/FrameworkCharacter.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "framework/FrameworkManager.h"
#include "framework/GameMatch.h"
#include "social/Chat.h"
#include "social/ChatStickerSet.h"
#include "social/NicknameDatabase.h"
#include "toolkit/EventHandler.h"
#include "toolkit/Events.h"

namespace Framework::Chatting {
namespace {

Framework::GameMatch* CurrentMatch() {
  Framework::FrameworkManager* driver = Framework::FrameworkManager::Instance();
  return driver ? driver->CurrentMatch() : nullptr;
}

}  // namespace

void FakeChat::Awake() { IFakeChat::SetCurrent(this, this); }

void FakeChat::Start() {
  if (!m_Chat) Engine::Log::Error("FakeChat '{}': m_Chat is not set; bot messages show only over their heads", name());
}

void FakeChat::OnDestroy() {
  if (IFakeChat::Current() == this) IFakeChat::SetCurrent(nullptr);
}

void FakeChat::OnEnable() { m_TypingLoop = StartCoroutine(TypingLoop()); }

// A disabled component keeps its routines; without this, enabling it again would run two loops.
void FakeChat::OnDisable() { StopCoroutine(m_TypingLoop); }

Engine::Coroutine FakeChat::TypingLoop() {
  for (;;) {
    co_await Engine::WaitForSeconds(m_SendTimeRange.GetRandom());
    PickTypist();
  }
}

Framework::Character::FrameworkCharacter* FakeChat::PickTypist() {
  Framework::GameMatch* match = CurrentMatch();
  if (!match || match->Characters().empty()) return nullptr;
  const auto& characters = match->Characters();
  Controller::Character::BaseCharacter* picked =
      characters[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(characters.size())))].Get();
  if (!picked) return nullptr;  // despawned meanwhile
  auto* agent = picked->GetComponent<Framework::AI::FrameworkNpcAgent>();
  if (!agent || !agent->ChattingAI()) return nullptr;  // the player, or a character that cannot type
  // A bot already typing stops first (and posts), then types again.
  agent->SetAIType(agent->ChattingAI());
  return picked->GetComponent<Framework::Character::FrameworkCharacter>();
}

ChatMessagePtr FakeChat::MakeMessageFrom(Framework::Character::FrameworkCharacter* character) const {
  if (!character || !CurrentMatch()) return nullptr;
  const FakeNickname& nickname = character->FakeNickname();
  if (Engine::Random::value() < m_StickerChance) {
    const auto& stickers = ChatStickerSet::Default().Stickers();
    if (stickers.empty()) return nullptr;
    const ChatSticker& sticker = stickers[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(stickers.size())))];
    return std::make_shared<const ChatMessage>(nickname.Nickname(), sticker);
  }
  std::string phrase = NicknameDatabase::GetFakePhrase(nickname);
  if (phrase.empty()) return nullptr;
  return std::make_shared<const ChatMessage>(nickname.Nickname(), std::move(phrase));
}

void FakeChat::SendMessageFrom(Framework::Character::FrameworkCharacter* character) {
  ChatMessagePtr message = MakeMessageFrom(character);
  // The blocked list is read for every message, so a block silences the bot at once.
  if (!message || NicknameDatabase::IsNicknameBanned(message->Sender())) return;
  if (Chat* chat = m_Chat.Get()) chat->Send(message);
  Toolkit::EventHandler::Execute<ChatMessagePtr>(character->gameObject(), Toolkit::Events::OnFakeChatMessage, message);
}

}  // namespace Framework::Chatting
