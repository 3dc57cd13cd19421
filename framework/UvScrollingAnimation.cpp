#include "framework/UvScrollingAnimation.h"

namespace Framework::Maps {

// Per frame, not scaled by frame time: the authored speeds are per-frame steps.
void UvScrollingAnimation::Update() { m_MainTextureOffset += UvSpeed; }

}  // namespace Framework::Maps
