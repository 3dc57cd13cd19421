#include "social/FakeChatTypes.h"

#include "engine/data/TypeRegistry.h"
#include "social/Chat.h"
#include "social/FakeChat.h"

void RegisterFakeChatTypes() {
  using Framework::Chatting::FakeChat;
  Engine::TypeRegistry::Register<FakeChat>("Framework.Chatting.FakeChat")
      .Field("m_Chat", &FakeChat::m_Chat)
      .Field("m_SendTimeRange", &FakeChat::m_SendTimeRange)
      .Field("m_StickerChance", &FakeChat::m_StickerChance, {0.0f, 1.0f});
}
