/*
 * Gives each object its id and a shared life token that destruction marks dead.
 */
#include "engine/core/Object.h"

namespace Engine {
namespace {
int64_t g_NextInstanceId = 1;
}

Object::Object() : m_InstanceId(g_NextInstanceId++), m_Token(std::make_shared<Detail::LifeToken>()) {
  m_Token->object = this;
}

Object::~Object() { m_Token->alive = false; }

}  // namespace Engine
