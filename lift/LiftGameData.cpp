/*
 * Reads and writes the floor number straight through Engine::StoredSettings, so no copy is kept
 * here that could go stale; the default skin comes from StoredKeys.
 */
#include "lift/LiftGameData.h"

#include "engine/settings/StoredSettings.h"
#include "framework/StoredKeys.h"

namespace Framework::Lift {

std::string LiftGameData::DefaultPlayerSkin() const { return std::string(StoredKeys::SavedPlayerSkinDefault); }

int LiftGameData::SavedFloor() {
  return Engine::StoredSettings::GetInt(StoredKeys::SavedFloor, StoredKeys::SavedFloorDefault);
}

void LiftGameData::SetSavedFloor(int value) { Engine::StoredSettings::SetInt(StoredKeys::SavedFloor, value); }

}  // namespace Framework::Lift
