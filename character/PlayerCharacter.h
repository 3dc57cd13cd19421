#pragma once
// The player's character. Local is the locally owned one, set at the end of Initialize (after the
// camera set-up and after "OnLocalCharacterSpawned").
#include "character/BaseCharacter.h"
#include "engine/core/Object.h"

namespace Controller::Character {

class PlayerCharacter : public BaseCharacter {
  ENGINE_TYPE(PlayerCharacter)
 public:
  /// The local player's character; null until one is initialised (and once it is destroyed).
  static PlayerCharacter* Local() { return s_Local.Get(); }

  void Initialize(int actorId) override;
  /// Attaches GameComponents' camera controller to this character's motor and selects first or third
  /// person by the saved perspective (nothing when no controller is authored).
  virtual void SetupCamera();
  void OnNetworkCharacterSpawned() override;
  void OnNetworkCharacterWillDespawn() override;

  /// Forgets Local (code reload, tests).
  static void ResetStatics() { s_Local.Reset(); }

 private:
  static inline Engine::Ref<PlayerCharacter> s_Local;
};

}  // namespace Controller::Character
