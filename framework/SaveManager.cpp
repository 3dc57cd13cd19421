/*
 * Reads and writes single values in the stored settings under the keys of StoredKeys. The default
 * skin is the exception: it comes from the game data and is cached until ResetStatics.
 */
#include "framework/SaveManager.h"

#include <optional>

#include "engine/settings/StoredSettings.h"
#include "framework/FrameworkManager.h"
#include "framework/GameData.h"
#include "framework/StoredKeys.h"
#include "toolkit/StoredSettingsPro.h"

namespace Framework {

namespace {
// The empty optional means "not read yet", which an empty skin name could not express.
std::optional<std::string>& CachedDefaultSkin() {
  static std::optional<std::string> skin;
  return skin;
}
}  // namespace

const std::string& SaveManager::DefaultPlayerSkin() {
  std::optional<std::string>& skin = CachedDefaultSkin();
  if (!skin) {
    // Read on first use rather than at static initialisation: the data asset needs the engine running.
    Framework::GameData* data = FrameworkManager::GameData();
    // Without game data the fixed default is used, and it is cached just the same.
    skin = data ? data->DefaultPlayerSkin() : std::string(StoredKeys::SavedPlayerSkinDefault);
  }
  return *skin;
}

// Ends the life of the string that DefaultPlayerSkin returned by reference, so callers must not
// keep that reference across a reset.
void SaveManager::ResetStatics() { CachedDefaultSkin().reset(); }

bool SaveManager::IsFirstPerson() {
  return Toolkit::StoredSettingsPro::GetBool(StoredKeys::IsFirstPerson, StoredKeys::IsFirstPersonDefault);
}
void SaveManager::SetIsFirstPerson(bool value) { Toolkit::StoredSettingsPro::SetBool(StoredKeys::IsFirstPerson, value); }

int SaveManager::SavedMap() { return Engine::StoredSettings::GetInt(StoredKeys::SaveMap, StoredKeys::SaveMapDefault); }
void SaveManager::SetSavedMap(int value) { Engine::StoredSettings::SetInt(StoredKeys::SaveMap, value); }

std::string SaveManager::SavedPlayerSkin() {
  // The default is an argument, so it is read and cached even when a skin is stored.
  return Engine::StoredSettings::GetString(StoredKeys::SavedPlayerSkin, DefaultPlayerSkin());
}
void SaveManager::SetSavedPlayerSkin(const std::string& value) {
  Engine::StoredSettings::SetString(StoredKeys::SavedPlayerSkin, value);
}

}  // namespace Framework
