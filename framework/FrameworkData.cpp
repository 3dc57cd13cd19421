/*
 * Fills two values on first request: the sticker list, cached in statics until ResetStatics, and
 * the nickname, kept in the stored settings.
 */
#include "framework/FrameworkData.h"

#include <fmt/format.h>

#include "engine/core/Random.h"
#include "engine/data/AssetIO.h"
#include "engine/settings/StoredSettings.h"
#include "framework/StoredKeys.h"

namespace Framework {

const std::vector<std::string>& FrameworkData::ChatStickers() {
  if (!s_ChatStickersLoaded) {
    // Pictures are named by resource path (an Image's sprite); the picture files themselves are PNGs.
    const std::string root = "Resources/";
    for (const std::string& file : Engine::AssetIO::ListFiles(root + "ChatStickers")) {
      // The length test keeps the subtraction from wrapping around on short names.
      if (file.size() < 4 || file.compare(file.size() - 4, 4, ".png") != 0) continue;
      // "Resources/ChatStickers/a.png" becomes "ChatStickers/a".
      s_ChatStickers.push_back(file.substr(root.size(), file.size() - root.size() - 4));
    }
    // A separate flag, so an empty folder is also remembered and not listed again.
    s_ChatStickersLoaded = true;
  }
  return s_ChatStickers;
}

std::string FrameworkData::Nickname() {
  // Tests for the key, not the text, so a nickname stored as empty is not replaced.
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
