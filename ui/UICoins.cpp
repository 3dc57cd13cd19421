/*
 * Shows the coin balance and gives the display a short bump on request. Awake captures the resting
 * position and colour; from OnEnable to OnDisable the label follows the wallet's change event;
 * Animate starts Bump, which raises and recolours the display, waits, then restores the captured
 * values.
 */
#include "ui/UICoins.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Coins.h"
#include "framework/FrameworkManager.h"

namespace Framework::UI {

void UICoins::Awake() {
  m_RectTransform = GetComponent<Engine::RectTransform>();
  if (Engine::Image* image = m_BackgroundImage.Get()) m_StartBackgroundColor = image->color();
  if (Engine::RectTransform* rect = m_RectTransform.Get())
    m_StartPosition = Engine::Vector3(rect->anchoredPosition(), 0);
  m_Captured = true;
}

void UICoins::OnEnable() {
  // Changes made while disabled were not heard, so the label is brought up to date here.
  ShowValue(Framework::Coins::Value());
  Framework::Coins::OnValueChanged().Add({this, &UICoins::ShowValue});
  if (Engine::Button* button = m_AddCoinsButton.Get()) button->onClick.Add({this, &UICoins::OnClickAddCoins});
}

void UICoins::OnDisable() {
  Framework::Coins::OnValueChanged().Remove({this, &UICoins::ShowValue});
  if (Engine::Button* button = m_AddCoinsButton.Get()) button->onClick.Remove({this, &UICoins::OnClickAddCoins});
}

void UICoins::ShowValue(int value) {
  if (Engine::Text* text = m_ValueText.Get()) text->SetText(std::to_string(value));
}

void UICoins::Animate() {
  // A display that has never woken has no captured values to return to: no bump.
  if (!m_Captured) return;
  if (Framework::FrameworkManager* driver = Framework::FrameworkManager::Instance()) driver->StartCoroutine(Bump());
}

Engine::Coroutine UICoins::Bump() {
  // The routine runs on the driver: never touch the display once it is gone.
  Engine::Ref<UICoins> self(this);
  if (Engine::Image* image = m_BackgroundImage.Get()) image->SetColor(Engine::Color(1, 1, 1, 235.0f / 255.0f));
  // Measured from the captured position, not the current one, so the overlapping bumps of several
  // landing coins do not add up to a higher lift.
  if (Engine::RectTransform* rect = m_RectTransform.Get())
    rect->SetAnchoredPosition(Engine::Vector2(m_StartPosition) + Engine::Vector2(0, kBumpHeight));
  co_await Engine::WaitForSeconds(kBumpSeconds);
  if (!self) co_return;
  // When bumps overlap, the first to finish puts the display back while the others still wait.
  if (Engine::RectTransform* rect = m_RectTransform.Get()) rect->SetAnchoredPosition(Engine::Vector2(m_StartPosition));
  if (Engine::Image* image = m_BackgroundImage.Get()) image->SetColor(m_StartBackgroundColor);
}

}  // namespace Framework::UI
