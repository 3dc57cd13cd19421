#pragma once
// A HUD button that buys and starts one kind of power-up on the local player's character for coins,
// with its price tag and a countdown of the run. A key may press it too.
//
//   click    unless power-ups are free: a wallet below the price shakes the price tag and the coins
//            display, and nothing starts; free: nothing while the countdown still runs. Then the
//            character's power-up of this kind starts if it is not running (paid unless free; a start
//            that fails costs nothing).
//   "OnPowerUpStartStop" on the character (this kind only, unless free; ignored while the button is
//            not shown): a start runs the countdown for the power-up's duration (8 s when free), a
//            stop stops it.
//
// With the game data's free power-ups (FrameworkData ABFreePowerups) the price tag is hidden and the
// button shows itself when a character is attached.
#include <memory>

#include "character/CharacterMonitor.h"
#include "character/PowerUp.h"
#include "engine/core/Object.h"
#include "engine/input/KeyCode.h"
#include "toolkit/TypeEnum.h"
#include "ui/CharacterEventSubscription.h"

namespace Engine {
class Button;
class SceneObject;
class Text;
}  // namespace Engine
namespace Framework::Character {
class FrameworkCharacter;
}

namespace Framework::UI {

class UIPowerUpTimer;

class UIPowerUpButton : public Controller::Character::CharacterMonitor {
  ENGINE_TYPE(UIPowerUpButton)
 public:
  /// Seconds the countdown runs for any power-up start when power-ups are free.
  static constexpr int kFreePowerUpSeconds = 8;

  UIPowerUpButton();

  /// Whether the game data makes power-ups free (false without the data asset).
  static bool FreePowerUps();

  Engine::Button* Button() const { return m_Button.Get(); }
  Framework::Character::FrameworkCharacter* FrameworkCharacter() const { return m_FrameworkCharacter.Get(); }
  /// The attached character's power-up of this button's kind, or null.
  Framework::Powerups::PowerUp* PowerUp() const;

  /// What a press does (see above).
  void OnClick();

  void OnAttachCharacter(Controller::Character::BaseCharacter* character) override;
  /// The monitor's set-up, the button's click, the price text; the price tag hides when free.
  void Awake() override;
  /// The key press.
  void Update() override;
  void OnDestroy() override;

  /// Coins one use costs. [Limit: >= 0]
  int m_Price = 100;
  /// The power-up kind this button starts ("Framework.Powerups.SpeedPowerUp"). Set in the editor.
  TypeEnum<Framework::Powerups::PowerUp> m_PowerUp;
  /// A key that also presses the button (None: no key). Set in the editor.
  Engine::KeyCode m_UseKeyCode = Engine::KeyCode::None;
  /// Set in the editor.
  Engine::Ref<UIPowerUpTimer> m_UITimer;
  /// The price tag. Set in the editor.
  Engine::Ref<Engine::SceneObject> m_PriceObject;
  /// The price label. Set in the editor.
  Engine::Ref<Engine::Text> m_PriceText;

 private:
  void OnPowerUpStartStop(Framework::Powerups::PowerUp* powerUp, bool isStart);
  bool IsOwnKind(const Framework::Powerups::PowerUp* powerUp) const;

  Engine::Ref<Engine::Button> m_Button;
  Engine::Ref<Framework::Character::FrameworkCharacter> m_FrameworkCharacter;
  CharacterEventSubscription<UIPowerUpButton, void (UIPowerUpButton::*)(Framework::Powerups::PowerUp*, bool)>
      m_StartStop;
};

}  // namespace Framework::UI
