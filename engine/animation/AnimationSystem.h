#pragma once
// AnimationSystem: evaluates every enabled animator once per frame, in the order they were enabled,
// by the frame's scaled delta. It runs in the engine's after-update pass: after Update and the
// coroutine pass, after the navigation agents have moved (so root motion and poses see this frame's
// positions), before LateUpdate (so cameras and look-ats see this frame's poses).
// Animators install it on first use (Ensure).
#include <vector>

#include "engine/core/Application.h"

namespace Engine {

class Animator;

class AnimationSystem : public EngineSystem {
 public:
  AnimationSystem();
  ~AnimationSystem() override;
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

  /// The system in use, or null.
  static AnimationSystem* Instance();
  /// The system in use; adds one to the Application when there is none.
  static AnimationSystem& Ensure();

  int Order() const override { return 300; }  // after navigation (200)
  const char* SystemName() const override { return "Animation"; }
  void AfterUpdate() override;
  void Shutdown() override;

  /// Evaluates every enabled animator by `dt` (AfterUpdate passes Time::deltaTime()). Animators
  /// enabled while it runs start next time; those disabled while it runs are skipped.
  void Step(float dt);
  int animatorCount() const;

 private:
  friend class Animator;
  void Add(Animator* animator);
  void Remove(Animator* animator);

  std::vector<Animator*> m_Animators;
  bool m_Walking = false;
  bool m_HasHoles = false;
};

}  // namespace Engine
