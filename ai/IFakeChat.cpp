#include "ai/IFakeChat.h"

namespace Framework::AI {

namespace {
IFakeChat* g_Chat = nullptr;
// The chat is a component of the start scene: once it is destroyed its pointer must not be used.
Engine::Ref<const Engine::Object> g_Owner;
bool g_HasOwner = false;
}  // namespace

IFakeChat* IFakeChat::Current() {
  if (g_HasOwner && !g_Owner) return nullptr;
  return g_Chat;
}

void IFakeChat::SetCurrent(IFakeChat* chat, const Engine::Object* owner) {
  g_Chat = chat;
  g_Owner = owner;
  g_HasOwner = chat && owner;
}

}  // namespace Framework::AI
