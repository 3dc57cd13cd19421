#pragma once
// Frame-rate helpers.

class TimeUtility {
 public:
  TimeUtility() = delete;
  /// A frame time in frames of a 60 Hz update: deltaTime [Units: s] x 60.
  static float GetFramerateDeltaTime(float deltaTime) { return deltaTime * 60.0f; }
};
