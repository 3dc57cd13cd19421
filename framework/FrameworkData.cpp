#include "framework/FrameworkData.h"

#include <fmt/format.h>

#include "engine/core/Random.h"
#include "engine/data/Resources.h"
#include "engine/settings/StoredSettings.h"
#include "framework/StoredKeys.h"

namespace Framework {

const std::vector<std::shared_ptr<Engine::Asset>>& FrameworkData::ChatStickers() {
  if (!s_ChatStickersLoaded) {
    s_ChatStickers = Engine::Resources::LoadAll<Engine::Asset>("ChatStickers/");
    s_ChatStickersLoaded = true;
  }
  return s_ChatStickers;
}

std::string FrameworkData::Nickname() {
  if (!Engine::StoredSettings::HasKey(StoredKeys::Nickname)) {
    int number = Engine::Random::Range(StoredKeys::NicknameNumberMin, StoredKeys::NicknameNumberMax);
    Engine::StoredSettings::SetString(StoredKeys::Nickname, fmt::format("Player{}", number));
  }
  return Engine::StoredSettings::GetString(StoredKeys::Nickname);
}

void FrameworkData::SetNickname(const std::string& value) {
  Engine::StoredSettings::SetString(StoredKeys::Nickname, value);
}

void FrameworkData::ResetStatics() {
  s_ChatStickers.clear();
  s_ChatStickersLoaded = false;
}

}  // namespace Framework
