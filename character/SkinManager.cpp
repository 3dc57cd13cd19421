#include "character/SkinManager.h"

#include "character/CharacterSkin.h"
#include "character/SkinData.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "framework/SaveManager.h"

namespace Framework::Skins {

using Controller::Character::CharacterSkin;

SkinManager* SkinManager::Instance() {
  if (SkinManager* live = s_Instance.Get()) return live;
  SkinManager* manager = nullptr;
  if (auto prefab = Engine::Resources::Load<Engine::Template>("SkinManager"))
    manager = Engine::Instantiate<SkinManager>(prefab, Engine::Vec3::zero, Engine::Quaternion(1, 0, 0, 0));
  if (!manager) {
    Engine::Log::Error("SkinManager: the \"SkinManager\" template is missing or has no SkinManager; a bare one is made");
    manager = Engine::SceneObject::Create("SkinManager")->AddComponent<SkinManager>();
  }
  Engine::SceneManager::DontDestroyOnLoad(manager->gameObject());
  s_Instance = manager;
  return manager;
}

void SkinManager::Awake() {
  if (!s_Instance) s_Instance = this;
  m_Skins = Engine::Resources::LoadAll<SkinData>("Skins");
}

void SkinManager::OnDestroy() {
  if (s_Instance.Get() == this) s_Instance.Reset();
}

std::shared_ptr<SkinData> SkinManager::GetSkinData(const std::string& name) const {
  if (name.empty()) return nullptr;
  for (const auto& skin : m_Skins)
    if (skin && skin->Name() == name) return skin;
  return nullptr;
}

CharacterSkin* SkinManager::InstantiateSkin(const SkinData& skin) {
  if (!skin.SkinPrefab()) {
    Engine::Log::Error("Skins/{}: m_SkinPrefab: no skin model", skin.Name());
    return nullptr;
  }
  Engine::SceneObject* model = skin.SkinPrefab()->Instantiate();
  if (!model) return nullptr;
  auto* characterSkin = model->GetComponent<CharacterSkin>();
  if (!characterSkin) {
    Engine::Log::Error("Skins/{}: m_SkinPrefab: the model '{}' has no CharacterSkin on its root", skin.Name(),
                       model->name());
    Engine::DestroyImmediate(model);
  }
  return characterSkin;
}

CharacterSkin* SkinManager::GetPlayerSkin(const std::string& name) const {
  std::shared_ptr<SkinData> chosen;
  if (name.empty()) {
    if (m_Skins.empty()) {
      Engine::Log::Error("SkinManager: the catalogue (\"Skins/\") is empty; no skin to wear");
      return nullptr;
    }
    chosen = m_Skins[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(m_Skins.size())))];
  } else {
    chosen = GetSkinData(name);
    // A renamed or removed skin, or a stored choice that was never paid for, is not worn; the stored
    // value stays until the player selects another.
    if (!chosen || !chosen->IsBuyed()) {
      const std::string& fallback = SaveManager::DefaultPlayerSkin();
      Engine::Log::Warning("SkinManager: the selected skin '{}' {}; wearing the default skin '{}'", name,
                           chosen ? "is not owned" : "is not in the catalogue", fallback);
      chosen = GetSkinData(fallback);
      if (!chosen) {
        Engine::Log::Error("SkinManager: the default skin '{}' is not in the catalogue; no skin to wear", fallback);
        return nullptr;
      }
    }
  }
  return chosen ? InstantiateSkin(*chosen) : nullptr;
}

}  // namespace Framework::Skins
