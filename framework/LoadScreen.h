#pragma once
// The load screen shown while a map scene loads: a progress bar (a fill image). The UI manager holds
// the instance in the start scene; the map manager drives it.
#include "engine/core/Component.h"

namespace Engine {
class Image;
}

namespace Framework::UI {

class LoadScreen : public Engine::Component {
  ENGINE_TYPE(LoadScreen)
 public:
  /// Activates or deactivates the load screen's object; the bar goes back to 0 either way.
  void ShowOrHide(bool isShow);
  /// Sets the bar's fill. [Limit: 0..1]
  void SetProgress(float progress);
  /// The last progress set (the bar's fill when there is a bar).
  float Progress() const { return m_Progress; }

  /// The bar: an image whose fill amount shows the progress. Set in the editor.
  Engine::Ref<Engine::Image> m_ProgressBar;

 private:
  float m_Progress = 0;
};

}  // namespace Framework::UI
