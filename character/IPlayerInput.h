#pragma once
// What the player's locomotion handler asks of an input source each frame: the named axes
// ("Horizontal", "Vertical", "Mouse X", "Mouse Y"), the ability buttons by name, and a look movement
// the source may gather itself.
#include <string>

#include "engine/core/Math.h"

namespace Controller::Character {

class IPlayerInput {
 public:
  virtual ~IPlayerInput() = default;
  /// Look movement gathered by the source since it was last consumed.
  virtual Engine::Vector2 LookDelta() const = 0;
  /// Returns LookDelta and clears it.
  virtual Engine::Vector2 ConsumeLookDelta() = 0;
  /// The axis's value this frame, unsmoothed.
  virtual float GetAxisRaw(const std::string& buttonName) = 0;
  /// Held this frame.
  virtual bool GetButton(const std::string& buttonName) = 0;
  /// Went down this frame.
  virtual bool GetButtonDown(const std::string& buttonName) = 0;
};

}  // namespace Controller::Character
