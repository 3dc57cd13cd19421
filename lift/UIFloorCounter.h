#pragma once
// Shows the stored floor as "Floor {0}" when it is created (so it is created with each match).
#include "engine/core/Component.h"

namespace Engine {
class Text;
}

namespace Framework::UI {

class UIFloorCounter : public Engine::Component {
  ENGINE_TYPE(UIFloorCounter)
 public:
  void Awake() override;

  Engine::Ref<Engine::Text> m_FloorText;
};

}  // namespace Framework::UI
