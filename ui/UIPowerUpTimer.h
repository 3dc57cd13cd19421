#pragma once
// The countdown on a power-up button: the whole-second timer (authored with step -1 and end value 0)
// plus a fill that shows the share of the run still left, value / start value, so it empties from 1
// to 0. A timer that is shown again starts empty.
#include "engine/core/Object.h"
#include "lift/UITimer.h"

namespace Engine {
class Image;
}

namespace Framework::UI {

class UIPowerUpTimer : public UITimer {
  ENGINE_TYPE(UIPowerUpTimer)
 public:
  /// The value the timer was last started with (1 until then).
  int StartValue() const { return m_StartValue; }

  /// The base start, then the start value is `value` and the fill is full.
  void StartTimer(int value) override;
  /// The base stop (the value goes to the end value), then the fill follows.
  void StopTimer() override;

  void Awake() override;
  /// Stops the timer and empties the fill.
  void OnEnable() override;

  /// Fill showing the remaining part. Set in the editor.
  Engine::Ref<Engine::Image> m_TimerImage;

 protected:
  void OnChangeValue() override;

 private:
  void Refresh();

  int m_StartValue = 1;
};

}  // namespace Framework::UI
