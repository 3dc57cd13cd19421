#pragma once
// The elevator's departure countdown on the HUD: shown while the elevator waits to close, counting its
// close time down ("The elevator will leave in {0}"), hidden otherwise. It reads the current map's
// elevator when it is created, so it must be created with each match (it is part of the mode's HUD).
#include "lift/LiftState.h"
#include "lift/UITimer.h"

namespace Framework::Lift {
class LiftObject;
}

namespace Framework::UI {

class UILiftTimer : public UITimer {
  ENGINE_TYPE(UILiftTimer)
 public:
  Framework::Lift::LiftObject* Lift() const { return m_Lift.Get(); }

  void Awake() override;
  void OnDestroy() override;

 protected:
  void OnTimerEnded() override;
  /// "The elevator will leave in {0}" while the elevator waits to close, else "The elevator will open in {0}".
  std::string FormatValue() const override;

 private:
  void OnLiftStateChanged(Framework::Lift::LiftState state);

  Engine::Ref<Framework::Lift::LiftObject> m_Lift;
};

}  // namespace Framework::UI
