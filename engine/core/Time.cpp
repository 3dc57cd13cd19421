#include "engine/core/Time.h"

#include <algorithm>

namespace Engine {

void Time::Reset() {
  s_Time = s_DeltaTime = s_FixedTime = 0;
  s_FixedDeltaTime = 0.02f;
  s_TimeScale = 1;
  s_SmoothDeltaTime = s_UnscaledTime = s_UnscaledDeltaTime = 0;
  s_MaximumDeltaTime = 1.0f / 3.0f;
  s_FrameCount = 0;
  s_InFixed = false;
  s_StillHolders.clear();
}

void Time::HoldStill(const void* holder) {
  if (std::find(s_StillHolders.begin(), s_StillHolders.end(), holder) == s_StillHolders.end())
    s_StillHolders.push_back(holder);
}

void Time::ReleaseStill(const void* holder) {
  std::erase(s_StillHolders, holder);
}

}  // namespace Engine
