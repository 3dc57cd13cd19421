#pragma once
// Walks where the mode's steering (the FrameworkDefaultAIWrapper on the bot) sends it.
#include "ai/BaseAI.h"

namespace Framework::AI {

class FrameworkDefaultAIWrapper;

class DefaultAI : public BaseAI {
  ENGINE_TYPE(DefaultAI)
 public:
  FrameworkDefaultAIWrapper* Wrapper() const { return m_Wrapper.Get(); }

  void Initialize(FrameworkNpcAgent* agent, Framework::FrameworkMode* mode) override;
  void OnStart() override;
  void OnStop() override;
  /// The stuck check, then the wrapper's steering.
  void UpdateAI() override;
  /// The base gate and the wrapper's.
  bool CanUpdateAI() const override;

 protected:
  Engine::Ref<FrameworkDefaultAIWrapper> m_Wrapper;
};

}  // namespace Framework::AI
