#pragma once
// What a bot's chat behaviour needs of the game's fake chat: when the bot stops "typing" it posts one
// made-up message in its own name. The fake chat (social/) implements this and registers itself for
// as long as it lives; the bots only ever see this interface, so the behaviours do not depend on the
// chat model.
//
//   IFakeChat::SetCurrent(this, this);     // the chat, when it wakes (owner: the chat's component)
//   IFakeChat::SetCurrent(nullptr);        // and when it goes (a destroyed owner reads as none anyway)
#include "engine/core/Object.h"

namespace Framework::Character {
class FrameworkCharacter;
}

namespace Framework::AI {

class IFakeChat {
 public:
  virtual ~IFakeChat() = default;
  /// Posts one made-up message (a phrase or a sticker) in the name of `character`.
  virtual void SendMessageFrom(Framework::Character::FrameworkCharacter* character) = 0;

  /// The registered chat; null when none is registered or its owner has been destroyed.
  static IFakeChat* Current();
  /// Registers `chat`, kept while `owner` exists (the object that implements it); null clears.
  static void SetCurrent(IFakeChat* chat, const Engine::Object* owner = nullptr);

 protected:
  IFakeChat() = default;
};

}  // namespace Framework::AI
