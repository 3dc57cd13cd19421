#pragma once
// Makes the bots look like people chatting: every m_SendTimeRange seconds of game time it picks a random
// character of the current match and, if that is a bot, makes it stand and "type" (its ChattingAI). When
// the bot's chat behaviour stops — normally at its next random behaviour choice — the behaviour asks for
// SendMessageFrom, which posts a sticker (m_StickerChance) or a phrase in the bot's nickname's language
// on m_Chat and announces it on the bot ("OnFakeChatMessage"), unless the player has blocked the name.
//
// The typing loop runs while the component is enabled, between matches too (it then picks nobody); it
// is a routine of this component, so it ends with it. The one FakeChat that is awake is the bots' fake
// chat (Framework::AI::IFakeChat::Current()); the UI manager holds it too.
#include "ai/IFakeChat.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "social/ChatMessage.h"
#include "toolkit/MinMax.h"

namespace Framework::Chatting {

class Chat;

class FakeChat : public Engine::Component, public Framework::AI::IFakeChat {
  ENGINE_TYPE(FakeChat)
 public:
  /// Posts one made-up message from `character` (nothing without a current match, for a blocked
  /// nickname, or when there is nothing to say: no sticker in the set, no phrase in its language).
  void SendMessageFrom(Framework::Character::FrameworkCharacter* character) override;
  /// The message SendMessageFrom would post now, or null (draws from the random source like it).
  ChatMessagePtr MakeMessageFrom(Framework::Character::FrameworkCharacter* character) const;
  /// One pick of the typing loop: a uniformly random character of the current match; a bot among them
  /// starts typing. Returns the bot made to type, or null.
  Framework::Character::FrameworkCharacter* PickTypist();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

  // ---- Set in the editor ----
  /// The channel bot messages are sent on.
  Engine::Ref<Chat> m_Chat;
  /// Seconds between two picks. [Units: s of game time]
  FloatMinMax m_SendTimeRange{7, 12};
  /// Chance that a message is a sticker instead of a phrase. [Limit: 0..1]
  float m_StickerChance = 0.25f;

 private:
  Engine::Coroutine TypingLoop();

  Engine::CoroutineHandle m_TypingLoop;
};

}  // namespace Framework::Chatting
