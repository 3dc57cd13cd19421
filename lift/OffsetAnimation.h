#pragma once
// Starts the animations of a group one after another: at its first frame it switches off and hides
// every animator below it (itself included), then after startDelay switches them on again one by one,
// delay seconds apart, in hierarchy order.
//
// Animators are found by the registered type "Animator" (and types derived from it), so the group
// plays whatever animator components the engine provides; with none registered there is nothing to do.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"

namespace Framework::UI {

class OffsetAnimation : public Engine::Component {
  ENGINE_TYPE(OffsetAnimation)
 public:
  /// Name of the engine's animator component type.
  static constexpr const char* kAnimatorTypeName = "Animator";

  /// The animators of the group, found at the first frame.
  const std::vector<Engine::Ref<Engine::Component>>& Controllers() const { return controllers; }

  void Start() override;

  /// Seconds between two starts. [Units: s]
  float delay = 0;
  /// Seconds before the first start. [Units: s]
  float startDelay = 0;

 private:
  Engine::Coroutine PlayInTurn();

  std::vector<Engine::Ref<Engine::Component>> controllers;
};

}  // namespace Framework::UI
