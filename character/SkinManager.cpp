#include "character/SkinManager.h"

#include <algorithm>

#include "character/CharacterSkin.h"
#include "character/SkinData.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "framework/SaveManager.h"
#include "toolkit/EventHandler.h"
#include "toolkit/Events.h"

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
  Toolkit::EventHandler::Subscribe(Toolkit::Events::OnMatchWillStart, this, &SkinManager::OnMatchWillStart);
}

void SkinManager::OnDestroy() {
  Toolkit::EventHandler::Unsubscribe(Toolkit::Events::OnMatchWillStart, this, &SkinManager::OnMatchWillStart);
  if (s_Instance.Get() == this) s_Instance.Reset();
}

void SkinManager::OnMatchWillStart() { m_HandedOut.clear(); }

void SkinManager::MarkHandedOut(const std::string& name) const {
  if (std::find(m_HandedOut.begin(), m_HandedOut.end(), name) == m_HandedOut.end()) m_HandedOut.push_back(name);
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
    std::vector<std::shared_ptr<SkinData>> free;
    for (const auto& skin : m_Skins)
      if (std::find(m_HandedOut.begin(), m_HandedOut.end(), skin->Name()) == m_HandedOut.end()) free.push_back(skin);
    if (free.empty()) {
      m_HandedOut.clear();
      free = m_Skins;
    }
    chosen = free[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(free.size())))];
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
  MarkHandedOut(chosen->Name());
  return InstantiateSkin(*chosen);
}

}  // namespace Framework::Skins
