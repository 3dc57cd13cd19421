#pragma once
// A whole-second timer with a text display: every second of game time its value moves by changeStep
// (-1 for countdowns) and the text shows it as "mm:ss"; at endValue it stops and raises OnEnd. Base of
// the elevator countdown, and of the gift and power-up timers.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Delegate.h"

namespace Engine {
class Text;
}

namespace Framework::UI {

class UITimer : public Engine::Component {
  ENGINE_TYPE(UITimer)
 public:
  /// Raised when the value reaches endValue.
  Engine::Signal<> OnEnd;
  /// Raised after every tick with the new value.
  Engine::Signal<int> OnValueChanged;

  int Value() const { return value; }
  /// Stores the value and shows it.
  void SetValue(int newValue);
  std::string FormattedValue() const { return FormatValue(); }
  bool IsEnabled() const { return m_IsEnabled; }
  bool IsInitialized() const { return m_IsInitialized; }
  /// The component that owns the tick routine (the timer itself unless a longer-lived one is given).
  Engine::Component* CoroutineBehaviour() const { return m_CoroutineBehaviour.Get(); }
  void SetCoroutineBehaviour(Engine::Component* owner) { m_CoroutineBehaviour = owner; }
  Engine::Text* TimerText() const { return m_TimerText.Get(); }

  /// Once: the routine's owner, the first text on the object or its children.
  virtual void Initialize();
  /// Restarts from `startValue` (a running timer is stopped first).
  virtual void StartTimer(int startValue);
  /// Stops; the value (and the text) jump to endValue. Raises nothing.
  virtual void StopTimer();
  /// Stops, keeping the value.
  void PauseTimer();
  /// Runs on from a pause: the tick that was pending comes at once.
  void ResumeTimer();

  void Awake() override;
  void Start() override {}
  void OnDestroy() override {}

  /// Added to the value on every tick (-1 for countdowns). Set in the editor.
  int changeStep = 1;
  /// Value at which the timer ends. Set in the editor.
  int endValue = 0;

 protected:
  /// StopTimer, then OnEnd.
  virtual void OnTimerEnded();
  /// "{0:00}:{1:00}" of minutes and seconds (hours are dropped).
  virtual std::string FormatValue() const;
  /// Called after every tick.
  virtual void OnChangeValue() {}

  int value = 0;

 private:
  // The tick routine; `resumed` skips the first wait (ResumeTimer).
  Engine::Coroutine TimerRoutine(bool resumed);
  void Tick();
  void StartRoutine(bool resumed);

  Engine::Ref<Engine::Component> m_CoroutineBehaviour;
  Engine::CoroutineHandle m_TimerCounter;
  bool m_IsEnabled = false;
  Engine::Ref<Engine::Text> m_TimerText;
  bool m_IsInitialized = false;
};

}  // namespace Framework::UI
