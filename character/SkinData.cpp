#include "character/SkinData.h"

#include "framework/SaveManager.h"
#include "framework/StoredKeys.h"
#include "toolkit/StoredSettingsPro.h"

namespace Framework::Skins {

namespace {
std::string OwnedKey(const std::string& skin) { return std::string(StoredKeys::IsBuyedPrefix) + skin; }
}  // namespace

bool SkinData::IsBuyed() const {
  if (m_Price <= 0) return true;
  return Toolkit::StoredSettingsPro::GetBool(OwnedKey(Name()), StoredKeys::IsBuyedDefault);
}

void SkinData::SetIsBuyed(bool value) { Toolkit::StoredSettingsPro::SetBool(OwnedKey(Name()), value); }

bool SkinData::IsSelected() const { return Name() == SaveManager::SavedPlayerSkin(); }

void SkinData::Select() { SaveManager::SetSavedPlayerSkin(Name()); }

}  // namespace Framework::Skins
