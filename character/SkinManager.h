#pragma once
// The skin catalogue: every SkinData under "Skins/", loaded when the one manager is created (from the
// "SkinManager" template, on first use, kept across scene loads). It makes the skin models characters
// wear: the stored selection for the player, a random catalogue skin for everyone else.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Controller::Character {
class CharacterSkin;
}

namespace Framework::Skins {

class SkinData;

class SkinManager : public Engine::Component {
  ENGINE_TYPE(SkinManager)
 public:
  /// The one manager: the live one, else a new copy of the "SkinManager" template (a bare manager,
  /// logged, when the template is missing).
  static SkinManager* Instance();
  /// Forgets the instance (tests, code reload).
  static void ResetStatics() { s_Instance.Reset(); }

  /// The catalogue, in load order (file path order).
  const std::vector<std::shared_ptr<SkinData>>& Skins() const { return m_Skins; }
  /// The skin at "Skins/" + name, or null.
  std::shared_ptr<SkinData> GetSkinData(const std::string& name) const;
  /// The skin a character wears at spawn, as a new object without a parent (the caller hands it to the
  /// character's skin handler): for an empty name a catalogue skin picked at random (owned or not)
  /// among those not yet handed out since the match began to load (all again once each was), so the
  /// bots of a floor look different from each other and from the player;
  /// otherwise that skin — or, when the catalogue has no such skin or it is not owned, the default
  /// skin (logged; the stored choice is left as it is). Null (logged) when there is nothing to wear.
  Controller::Character::CharacterSkin* GetPlayerSkin(const std::string& name) const;
  /// A new instance of `skin`'s model without a parent; null (logged) without a model or a CharacterSkin.
  static Controller::Character::CharacterSkin* InstantiateSkin(const SkinData& skin);

  void Awake() override;
  void OnDestroy() override;
  /// Every skin can be handed out again ("OnMatchWillStart").
  void OnMatchWillStart();

  // ---- Loaded on creation ----
  std::vector<std::shared_ptr<SkinData>> m_Skins;

 private:
  void MarkHandedOut(const std::string& name) const;

  static inline Engine::Ref<SkinManager> s_Instance;
  // Names handed out since the match began to load, in hand-out order.
  mutable std::vector<std::string> m_HandedOut;
};

}  // namespace Framework::Skins
