#include "framework/LoadScreen.h"

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#if __has_include("engine/ui/Image.h")
#include "engine/ui/Image.h"
#define LIFT_HAS_UI_IMAGE 1
#endif

namespace Framework::UI {

void LoadScreen::ShowOrHide(bool isShow) {
  gameObject()->SetActive(isShow);
  SetProgress(0);
}

void LoadScreen::SetProgress(float progress) {
  m_Progress = Engine::Mathf::Clamp01(progress);
#ifdef LIFT_HAS_UI_IMAGE
  if (Engine::Image* bar = m_ProgressBar.Get()) bar->SetFillAmount(m_Progress);
#endif
}

}  // namespace Framework::UI
