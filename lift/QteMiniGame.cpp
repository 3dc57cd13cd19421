#include "lift/QteMiniGame.h"
#include "character/PlayerInput.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace Framework::Tasks {
namespace {

constexpr float kZoneMin = 0.5f, kZoneMax = 0.9f;

float Width(const Engine::RectTransform* rect) { return rect ? rect->rect().width : 0.0f; }

}  // namespace

void QteMiniGame::Awake() {
  MiniGame::Awake();
  if (Engine::Button* button = m_UseButton.Get())
    button->onClick.Add(Engine::Delegate<void()>(this, &QteMiniGame::OnUseButton));
}

void QteMiniGame::OnDestroy() {
  if (Engine::Button* button = m_UseButton.Get())
    button->onClick.Remove(Engine::Delegate<void()>(this, &QteMiniGame::OnUseButton));
}

void QteMiniGame::SetValue(Engine::RectTransform* rect, float normalizedValue) const {
  if (!rect) return;
  const float t = Engine::Mathf::Clamp01(normalizedValue);
  // Half the free travel: a bar 400 wide and a rect 100 wide give h = 150, so x runs from -150 at
  // 0 to 150 at 1.
  const float h = (Width(m_BackgroundRect.Get()) - Width(rect)) / 2.0f;
  rect->SetAnchoredPosition(Engine::Vector2(-h + t * 2.0f * h, 0.0f));
}

void QteMiniGame::OnStarted() {
  m_Value = 0;
  SetValue(m_ValueRect.Get(), 0);
  // The draw is clamped, not rescaled: 0.3 becomes 0.5 and 0.95 becomes 0.9.
  SetValue(m_RangeRect.Get(), Engine::Mathf::Clamp(Engine::Random::value(), kZoneMin, kZoneMax));
}

void QteMiniGame::Update() {
  if (!IsActive()) return;
  // On a keyboard or pad the "QTE" button does what a tap on the panel's use button does.
  if (Controller::Character::PlayerInput::LocalButtonDown("QTE")) {
    OnUseButton();
    return;
  }
  m_Value += m_Speed * Engine::Time::deltaTime();
  SetValue(m_ValueRect.Get(), m_Value);
  if (m_Value >= kTimeOutValue) StopMiniGame(false, false);
}

void QteMiniGame::OnUseButton() {
  // A click that arrives after the round has ended must not publish another result.
  if (IsActive()) StopMiniGame(IsInsideRange(), false);
}

bool QteMiniGame::IsInsideRange() const {
  const Engine::RectTransform* marker = m_ValueRect.Get();
  const Engine::RectTransform* zone = m_RangeRect.Get();
  if (!marker || !zone) return false;
  const float x = marker->anchoredPosition().x;
  const float zoneX = zone->anchoredPosition().x;
  // With a zone 100 wide and a marker 20 wide, slack is 50 + 5 = 55 on either side of the zone's
  // centre.
  const float slack = 0.5f * Width(zone) + 0.25f * Width(marker);
  return x <= zoneX + slack && x >= zoneX - slack;
}

}  // namespace Framework::Tasks
