/*
 * Puts the shared clock values back to their start-of-run defaults, time scale and step sizes
 * included.
 */
#include "engine/core/Time.h"

namespace Engine {

void Time::Reset() {
  s_Time = s_DeltaTime = s_FixedTime = 0;
  s_FixedDeltaTime = 0.02f;
  s_TimeScale = 1;
  s_SmoothDeltaTime = s_UnscaledTime = s_UnscaledDeltaTime = 0;
  s_MaximumDeltaTime = 1.0f / 3.0f;
  s_FrameCount = 0;
  s_InFixed = false;
}

}  // namespace Engine
