#pragma once
// A solid catch surface of the map (a floor below the level). A character that lands on it loses one
// hit point and, if it survives, is put back on one of the map's spawn points.
#include "engine/core/Component.h"

namespace Framework::Lift {

class RespawnCollider : public Engine::Component {
  ENGINE_TYPE(RespawnCollider)
 public:
  void OnCollisionEnter(const Engine::Collision& collision) override;
};

}  // namespace Framework::Lift
