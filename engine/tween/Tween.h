#pragma once
// Tweens: animate a value from whatever it is when the tween starts to an end value over a duration,
// through getter/setter functions, with an ease, a delay, a completion callback and a target for
// killing or completing every tween of an object at once. Shakes wobble a Vector3 around its start
// value and end exactly on it.
//
//   Tween::To([t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, Vec3::one, 0.3f)
//       .SetEase(Ease::OutBack).SetTarget(t).OnComplete([this] { OnShown(); });
//
// A tween reads its start value on the frame its delay ends, runs in scaled time unless SetUpdate(true)
// asks for unscaled time, and is driven by TweenManager::Update (the TweenSystem calls it every frame,
// after Update and coroutines, before LateUpdate). A tween whose target Object is destroyed is killed
// without calling its setter or OnComplete again.
//
// A Tween is a small handle (slot index + generation): copy it freely; it reads as inactive once the
// tween has completed or been killed, and every call on an inactive handle does nothing.
#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace Engine {

class Tween {
 public:
  /// An empty handle (inactive).
  Tween() = default;

  // --- Creation. duration in seconds [Limit: >= 0; 0 completes on the next update].
  static Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
  static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                  float duration);
  static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                  float duration);
  static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration);

  /// Shakes a Vector3 (a position, Euler angles, a scale) around its start value.
  /// strength: largest offset per axis [Units: the value's own]; vibrato: direction changes per second
  /// [Limit: > 0]; randomness: how far each new direction may turn away from straight back [Units: degrees,
  /// Limit: 0..180]; fadeOut: the offsets shrink linearly to nothing. Ends exactly at the start value.
  /// Directions come from Engine::Random, so a seeded run shakes the same way every time.
  static Tween Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                     Vector3 strength, int vibrato = 10, float randomness = 90, bool fadeOut = true);
  static Tween Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                     float strength = 1, int vibrato = 10, float randomness = 90, bool fadeOut = true);

  // --- Settings, chainable. Defaults: Ease::OutQuad (shakes: Linear between their points), no delay,
  // scaled time, no target.
  Tween& SetEase(Ease ease);
  Tween& OnComplete(std::function<void()> callback);
  /// Ties the tween to an Object: Kill/Complete by target find it, and it dies with the object.
  Tween& SetTarget(const Object* target);
  /// Ties the tween to any other identity (a pointer that is never dereferenced).
  Tween& SetTarget(const void* id);
  /// Seconds to wait before starting [Limit: >= 0]. The start value is read when the delay ends.
  Tween& SetDelay(float seconds);
  /// true: runs in unscaled time (goes on while Time::timeScale is 0, e.g. pause menus).
  Tween& SetUpdate(bool unscaledTime);

  // --- Control of this tween.
  /// Stops the tween where it is; with `complete`, jumps to the end and runs OnComplete first.
  void Kill(bool complete = false);
  /// Jumps to the end value (a shake: to its start value), runs OnComplete, and ends the tween.
  void Complete();
  /// True until the tween completes or is killed.
  bool IsActive() const;
  /// Seconds run since the delay ended (0 while waiting).
  float Elapsed() const;

  // --- Every tween of a target. Each returns how many tweens it acted on.
  static int Complete(const Object* target);
  static int Complete(const void* id);
  static int Kill(const Object* target, bool complete = false);
  static int Kill(const void* id, bool complete = false);
  static int KillAll(bool complete = false);
  /// Number of live tweens on the target.
  static int TweensOf(const Object* target);
  static int TweensOf(const void* id);

  bool operator==(const Tween&) const = default;

 private:
  friend class TweenManager;
  Tween(uint32_t index, uint32_t generation) : m_Index(index), m_Generation(generation) {}
  uint32_t m_Index = 0;
  uint32_t m_Generation = 0;  // 0: empty handle (slots start at generation 1)
};

}  // namespace Engine
