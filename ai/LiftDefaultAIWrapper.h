#pragma once
// The elevator game's steering of the default behaviour family: to the bot's machine (running)
// while the floor is worked; back to the bot's start point once every machine is done and the
// elevator waits to close; then, arrived, short pauses and walks around the elevator's bot waiting
// point.
#include "ai/FrameworkDefaultAIWrapper.h"
#include "engine/core/Math.h"

namespace Framework::Lift {
class LiftMap;
}

namespace Framework::AI {

class LiftNpcAgent;

class LiftDefaultAIWrapper : public FrameworkDefaultAIWrapper {
  ENGINE_TYPE(LiftDefaultAIWrapper)
 public:
  /// Tries at finding a wander point before giving up for this frame.
  static constexpr int kWanderTries = 5;

  const Engine::Vector3& StartPosition() const { return m_StartPosition; }

  void Initialize(DefaultAI* defaultAI) override;
  void UpdateAI() override;
  void OnStart() override;

 private:
  /// A random sampled point around the elevator's bot waiting point becomes the destination.
  bool TrySetTarget();
  /// Walks to `target`, asking for a path only when the target changed since the last request (or
  /// the behaviour restarted): re-asking every frame would re-plan every frame and the path would
  /// never count as arrived.
  void WalkTo(const Engine::Vector3& target);

  Engine::Ref<Framework::Lift::LiftMap> m_Map;
  Engine::Ref<LiftNpcAgent> m_LiftAgent;
  float m_PauseTime = 0;
  float m_DestinationReachTime = 0;
  Engine::Vector3 m_StartPosition{0, 0, 0};
  bool m_HasRequest = false;
  Engine::Vector3 m_Requested{0, 0, 0};
};

}  // namespace Framework::AI
