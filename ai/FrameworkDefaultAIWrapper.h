#pragma once
// The mode's steering of the default behaviour family (DefaultAI): where a walking bot goes. This
// base sends it nowhere; the elevator mode's LiftDefaultAIWrapper sends it to its machine, home, or
// around the elevator.
#include "engine/core/Component.h"

namespace Framework::AI {

class DefaultAI;

class FrameworkDefaultAIWrapper : public Engine::Component {
  ENGINE_TYPE(FrameworkDefaultAIWrapper)
 public:
  DefaultAI* DefaultBehaviour() const { return m_DefaultAI.Get(); }

  /// Remembers the default-family behaviour initialized last; it steers through this wrapper.
  virtual void Initialize(DefaultAI* defaultAI) { m_DefaultAI = defaultAI; }
  virtual void UpdateAI() {}
  virtual bool CanUpdateAI() const { return true; }
  virtual void OnStart() {}
  virtual void OnStop() {}

 protected:
  Engine::Ref<DefaultAI> m_DefaultAI;
};

}  // namespace Framework::AI
