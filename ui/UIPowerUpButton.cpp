#include "ui/UIPowerUpButton.h"

#include <string>
#include <typeinfo>

#include "character/BaseCharacter.h"
#include "character/FrameworkCharacter.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/FrameworkData.h"
#include "framework/FrameworkManager.h"
#include "toolkit/Events.h"
#include "ui/UICoins.h"
#include "ui/UIManager.h"
#include "ui/UIPowerUpTimer.h"

namespace Framework::UI {

using Framework::Powerups::PowerUpPurchase;

UIPowerUpButton::UIPowerUpButton()
    : m_StartStop(Toolkit::Events::OnPowerUpStartStop, this, &UIPowerUpButton::OnPowerUpStartStop) {}

bool UIPowerUpButton::FreePowerUps() {
  const Framework::FrameworkData* data = Framework::FrameworkManager::FrameworkData();
  return data && data->ABFreePowerups();
}

void UIPowerUpButton::Awake() {
  CharacterMonitor::Awake();
  m_Button = GetComponent<Engine::Button>();
  if (Engine::Button* button = m_Button.Get())
    button->onClick.Add(Engine::Delegate<void()>(this, &UIPowerUpButton::OnClick));
  else
    Engine::Log::Error("UIPowerUpButton '{}': no Button on the object; only the key presses it", name());
  if (Engine::Text* text = m_PriceText.Get()) text->SetText(std::to_string(m_Price));
  if (FreePowerUps())
    if (Engine::SceneObject* price = m_PriceObject.Get()) price->SetActive(false);
}

void UIPowerUpButton::OnDestroy() {
  if (Engine::Button* button = m_Button.Get())
    button->onClick.Remove(Engine::Delegate<void()>(this, &UIPowerUpButton::OnClick));
  // Ends the subscription set up in OnAttachCharacter, so the character's event no longer reaches
  // a button being destroyed.
  m_StartStop.Detach();
  CharacterMonitor::OnDestroy();
}

void UIPowerUpButton::Update() {
  // Behind the pause menu or the finish window the key buys nothing.
  if (UIManager* ui = UIManager::Existing(); ui && ui->WindowOnTop()) return;
  if (m_UseKeyCode != Engine::KeyCode::None && Engine::Input::GetKeyDown(m_UseKeyCode)) OnClick();
}

void UIPowerUpButton::OnAttachCharacter(Controller::Character::BaseCharacter* character) {
  CharacterMonitor::OnAttachCharacter(character);
  m_StartStop.Attach(character ? character->gameObject() : nullptr);
  if (FreePowerUps()) gameObject()->SetActive(true);
  m_FrameworkCharacter = character ? character->GetComponent<Framework::Character::FrameworkCharacter>() : nullptr;
}

Framework::Powerups::PowerUp* UIPowerUpButton::PowerUp() const {
  Framework::Character::FrameworkCharacter* owner = m_FrameworkCharacter.Get();
  const Engine::TypeInfo* kind = m_PowerUp.GetValue();
  // A missing character, an unset kind and a character without this power-up can all end as null,
  // which OnClick hands on to BuyPowerUp as it is.
  return owner && kind ? owner->GetPowerUp(kind->cppType) : nullptr;
}

void UIPowerUpButton::OnClick() {
  const bool free = FreePowerUps();
  // Free power-ups wait for the countdown of the last one to end.
  if (free && m_UITimer && m_UITimer->Value() > 0) return;
  // Unless free, the wallet is checked first: too poor a player is told so even without a character.
  if (Powerups::BuyPowerUp(PowerUp(), m_Price, free) != PowerUpPurchase::NotEnoughCoins) return;
  // Reached only on a refusal for lack of coins; the other outcomes return above without a shake.
  if (Engine::SceneObject* price = m_PriceObject.Get()) UIManager::DoShake(price->transform());
  if (UIManager* ui = UIManager::Instance())
    if (UICoins* coins = ui->CoinsUI()) UIManager::DoShake(coins->transform());
}

bool UIPowerUpButton::IsOwnKind(const Framework::Powerups::PowerUp* powerUp) const {
  const Engine::TypeInfo* kind = m_PowerUp.GetValue();
  // Compares the exact runtime type, so a class derived from the button's kind does not count as
  // its own.
  return powerUp && kind && std::type_index(typeid(*powerUp)) == kind->cppType;
}

void UIPowerUpButton::OnPowerUpStartStop(Framework::Powerups::PowerUp* powerUp, bool isStart) {
  const bool free = FreePowerUps();
  // While power-ups are free, a start of another kind on this character passes too, so it also
  // holds back this button in OnClick until the countdown ends.
  if (!free && !IsOwnKind(powerUp)) return;
  if (!gameObject()->activeInHierarchy()) return;
  UIPowerUpTimer* timer = m_UITimer.Get();
  if (!timer) return;
  if (!isStart) {
    timer->StopTimer();
    return;
  }
  // When paid, a power-up with Duration() 5 counts from 5; when free, the same one counts from 8.
  timer->StartTimer(free ? kFreePowerUpSeconds : (powerUp ? powerUp->Duration() : 0));
}

}  // namespace Framework::UI
