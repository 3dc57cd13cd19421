#pragma once
// Lives for the whole run (in the start scene) and moves the stored floor one up after every won match.
#include "framework/GameMatch.h"
#include "toolkit/Singleton.h"

namespace Framework::Lift {

class LiftGameManager : public Toolkit::Singleton<LiftGameManager> {
  ENGINE_TYPE(LiftGameManager)
 public:
  static constexpr const char* kFullTypeName = "Framework.Lift.LiftGameManager";

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnMatchEnded(Framework::GameMatch::GameMatchResult result);
};

}  // namespace Framework::Lift
