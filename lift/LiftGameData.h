#pragma once
// The game's "GameData" asset in the elevator game: the mini-game result sounds, the skin a new
// player wears, and the stored floor number.
#include <memory>
#include <string>

#include "framework/GameData.h"

namespace Framework {
class AudioClipSet;
}

namespace Framework::Lift {

class LiftGameData : public Framework::GameData {
  ENGINE_TYPE(LiftGameData)
 public:
  const std::shared_ptr<AudioClipSet>& MiniGameSuccessSounds() const { return m_MiniGameSuccessSounds; }
  const std::shared_ptr<AudioClipSet>& MiniGameFailSounds() const { return m_MiniGameFailSounds; }
  /// "Character_2".
  std::string DefaultPlayerSkin() const override;

  /// The floor shown as "Floor {0}": key "SavedFloor", default 1; one up after every won game.
  static int SavedFloor();
  static void SetSavedFloor(int value);

  std::shared_ptr<AudioClipSet> m_MiniGameSuccessSounds;
  std::shared_ptr<AudioClipSet> m_MiniGameFailSounds;
};

}  // namespace Framework::Lift
