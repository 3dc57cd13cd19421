#pragma once
// Where a character looks from and towards: the camera controller for the player, a local source for
// the others. The motor's third-person steering turns the stick direction by the look source's rotation.
#include "engine/core/Math.h"

namespace Engine {
class SceneObject;
}

namespace Controller::Character {

class ILookSource {
 public:
  virtual ~ILookSource() = default;
  /// The scene object of the look source (its transform's rotation is the look rotation); may be null.
  virtual Engine::SceneObject* SceneObject() const = 0;
  /// World-space eye point. [Units: world units]
  virtual Engine::Vector3 GetLookPosition() const = 0;
  /// World-space unit look direction.
  virtual Engine::Vector3 GetLookDirection() const = 0;
};

}  // namespace Controller::Character
