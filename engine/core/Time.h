#pragma once
// Frame and game time. Written only by Application; read by everyone.
#include <vector>

namespace Engine {

class Time {
 public:
  /// Scaled game time in seconds since start (inside a fixed step: the fixed-step time).
  static float time() { return s_InFixed ? s_FixedTime : s_Time; }
  static float deltaTime() { return s_InFixed ? s_FixedDeltaTime : s_DeltaTime; }
  static float fixedDeltaTime() { return s_FixedDeltaTime; }
  static void SetFixedDeltaTime(float v) { s_FixedDeltaTime = v > 0 ? v : s_FixedDeltaTime; }
  static float fixedTime() { return s_FixedTime; }
  /// 0 while game time is held still, else the scale last set.
  static float timeScale() { return s_StillHolders.empty() ? s_TimeScale : 0.0f; }
  /// While time is held still the new scale waits for the last holder to let go.
  static void SetTimeScale(float v) { s_TimeScale = v < 0 ? 0 : v; }
  /// Game time stands still while anyone holds it (the pause menu, the no-connection popup). Each
  /// holder lets go on its own, and the scale comes back only when the last one does: two windows that
  /// each set the scale by hand would let the one closing first run the game behind the other, or
  /// freeze it for good. Holding twice is holding once.
  static void HoldStill(const void* holder);
  static void ReleaseStill(const void* holder);
  static bool heldStill() { return !s_StillHolders.empty(); }
  static int frameCount() { return s_FrameCount; }
  static float smoothDeltaTime() { return s_SmoothDeltaTime; }
  static float unscaledTime() { return s_UnscaledTime; }
  static float unscaledDeltaTime() { return s_UnscaledDeltaTime; }
  static float realtimeSinceStartup() { return s_UnscaledTime; }
  /// Largest scaled frame delta (the fixed steps of one frame never cover more than this).
  static float maximumDeltaTime() { return s_MaximumDeltaTime; }
  static void SetMaximumDeltaTime(float v) { s_MaximumDeltaTime = v > 0 ? v : s_MaximumDeltaTime; }
  static bool inFixedTimeStep() { return s_InFixed; }

  /// Back to the start-of-run state (tests and Application start).
  static void Reset();

 private:
  friend class Application;
  static inline float s_Time = 0, s_DeltaTime = 0, s_FixedDeltaTime = 0.02f, s_FixedTime = 0;
  static inline float s_TimeScale = 1, s_SmoothDeltaTime = 0, s_UnscaledTime = 0, s_UnscaledDeltaTime = 0;
  static inline float s_MaximumDeltaTime = 1.0f / 3.0f;
  static inline int s_FrameCount = 0;
  static inline bool s_InFixed = false;
  static inline std::vector<const void*> s_StillHolders;
};

}  // namespace Engine
