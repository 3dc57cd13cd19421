#pragma once
// The quick-time mini-game: a marker slides along a bar from left to right, and the player must press
// the button while the marker is over a target zone placed at random in the bar's right half. A press
// inside the zone (the marker may overhang it by a quarter of its width) wins; a press outside, or the
// marker reaching the end, loses.
#include "engine/core/Object.h"
#include "lift/MiniGame.h"

namespace Engine {
class Button;
class RectTransform;
}  // namespace Engine

namespace Framework::Tasks {

class QteMiniGame : public MiniGame {
  ENGINE_TYPE(QteMiniGame)
 public:
  /// The marker stops the game as lost once it reaches this share of the bar.
  static constexpr float kTimeOutValue = 0.99f;

  /// The marker's position along the bar, 0 to 1.
  float Value() const { return m_Value; }
  /// Whether the marker is over the target zone (with a quarter of the marker's width to spare).
  bool IsInsideRange() const;
  /// Places `rect` along the bar: at 0 its left edge meets the bar's, at 1 its right edge does.
  void SetValue(Engine::RectTransform* rect, float normalizedValue) const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  /// Bar lengths per second. [Units: 1/s]
  float m_Speed = 0.5f;
  Engine::Ref<Engine::Button> m_UseButton;
  Engine::Ref<Engine::RectTransform> m_BackgroundRect;
  Engine::Ref<Engine::RectTransform> m_RangeRect;
  Engine::Ref<Engine::RectTransform> m_ValueRect;

 protected:
  void OnStarted() override;

 private:
  void OnUseButton();

  float m_Value = 0;
};

}  // namespace Framework::Tasks
