#pragma once
// The pool every tween lives in, and the update that advances them. Slots are reused (no allocation
// while tweens merely run); the pool grows in blocks when more tweens are alive at once than it holds.
// Tweens created during an update (in an OnComplete, say) first advance on the next update.
namespace Engine {

class TweenManager {
 public:
  TweenManager() = delete;

  /// Advances every tween: scaled ones by `scaledDelta`, unscaled ones by `unscaledDelta` [Units: s].
  static void Update(float scaledDelta, float unscaledDelta);
  /// Both clocks advance by `deltaTime`.
  static void Update(float deltaTime) { Update(deltaTime, deltaTime); }

  /// Live tweens.
  static int ActiveCount();
  /// Slots the pool holds (live or free).
  static int Capacity();
  /// Makes room for `count` tweens at once, so reaching that many allocates nothing more.
  static void Reserve(int count);
  /// Kills every tween silently (the end of a run; tests).
  static void Clear();
};

}  // namespace Engine
