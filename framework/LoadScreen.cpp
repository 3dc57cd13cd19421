#include "framework/LoadScreen.h"

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

namespace Framework::UI {

// The reset also runs on hiding, so the next showing starts from an empty bar.
void LoadScreen::ShowOrHide(bool isShow) {
  gameObject()->SetActive(isShow);
  SetProgress(0);
}

void LoadScreen::SetProgress(float progress) {
  // Clamped before it is stored: SetProgress(1.2) leaves Progress() at 1.
  m_Progress = Engine::Mathf::Clamp01(progress);
  if (Engine::Image* bar = m_ProgressBar.Get()) bar->SetFillAmount(m_Progress);
}

}  // namespace Framework::UI
