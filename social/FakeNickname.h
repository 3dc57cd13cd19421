#pragma once
// A made-up online nickname and the language it was drawn from (the character's chat phrases are drawn
// in the same language). A small value, copied, never shared. The text is plain: nothing in it is
// markup, whatever characters it holds.
#include <string>
#include <utility>

#include "engine/platform/SystemLanguage.h"

namespace Framework {

class FakeNickname {
 public:
  FakeNickname() = default;
  FakeNickname(Engine::SystemLanguage language, std::string nickname)
      : m_Language(language), m_Nickname(std::move(nickname)) {}

  /// The displayed name.
  const std::string& Nickname() const { return m_Nickname; }
  /// The language the name was drawn from.
  Engine::SystemLanguage Language() const { return m_Language; }

  bool operator==(const FakeNickname&) const = default;

 private:
  Engine::SystemLanguage m_Language = Engine::SystemLanguage::Unknown;
  std::string m_Nickname;
};

}  // namespace Framework
