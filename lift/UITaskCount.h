#pragma once
// The machine counter on the HUD: "Machines Completed: {0}/{1}" and a bar filled by the completed share.
#include <memory>

#include "engine/core/Component.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine
namespace Framework::Lift {
class LiftMapData;
class LiftMode;
}  // namespace Framework::Lift
namespace Framework::Tasks {
class Task;
}

namespace Framework::UI {

class UITaskCount : public Engine::Component {
  ENGINE_TYPE(UITaskCount)
 public:
  void Refresh();

  void Awake() override;
  void OnDestroy() override;

  Engine::Ref<Engine::Text> m_CounterText;
  /// A fill image.
  Engine::Ref<Engine::Image> m_ProgressBar;

 private:
  void OnMatchStarted();
  void OnTaskCompleted(Framework::Tasks::Task* task);

  Engine::Ref<Framework::Lift::LiftMode> m_Mode;
  std::shared_ptr<Framework::Lift::LiftMapData> m_MapData;
};

}  // namespace Framework::UI
