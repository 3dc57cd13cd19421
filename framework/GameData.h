#pragma once
// The game's global data asset ("GameData"); the elevator mode's LiftGameData is the one in play.
#include <string>

#include "engine/data/Asset.h"

namespace Framework {

class GameData : public Engine::DataAsset {
  ENGINE_TYPE(GameData)
 public:
  /// Asset name of the skin a new player wears.
  virtual std::string DefaultPlayerSkin() const = 0;
};

}  // namespace Framework
