#pragma once
// The coins display: the wallet's value, kept up to date while shown, and a short bump (a lift and a
// flash) each time a flying coin lands on it.
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Component.h"

namespace Engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace Engine

namespace Framework::UI {

class UICoins : public Engine::Component {
  ENGINE_TYPE(UICoins)
 public:
  /// Plays the bump once. It runs on the game driver, so it finishes whatever becomes of the display's
  /// own object meanwhile; overlapping bumps all return to the values captured on creation.
  void Animate();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  /// Seconds the bump holds.
  static constexpr float kBumpSeconds = 0.075f;
  /// How far the bump lifts the display [Units: canvas units].
  static constexpr float kBumpHeight = 9;

  Engine::Ref<Engine::Text> m_ValueText;
  Engine::Ref<Engine::Image> m_BackgroundImage;
  /// The "+" button beside the value: it does nothing (no coin purchase in this game).
  Engine::Ref<Engine::Button> m_AddCoinsButton;

  const Engine::Color& StartBackgroundColor() const { return m_StartBackgroundColor; }
  const Engine::Vector3& StartPosition() const { return m_StartPosition; }

 private:
  void ShowValue(int value);
  void OnClickAddCoins() {}
  Engine::Coroutine Bump();

  Engine::Color m_StartBackgroundColor = Engine::Color::White();
  Engine::Vector3 m_StartPosition{0, 0, 0};
  Engine::Ref<Engine::RectTransform> m_RectTransform;
  bool m_Captured = false;
};

}  // namespace Framework::UI
