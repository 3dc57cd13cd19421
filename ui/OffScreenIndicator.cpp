#include "ui/OffScreenIndicator.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Template.h"
#include "engine/ui/Canvas.h"
#include "ui/Indicator.h"

namespace Framework::UI {

void OffScreenIndicator::Start() {
  const Engine::Vector2 screen = Engine::Canvas::screenSize();
  m_ScreenCentre = Engine::Vector3(screen.x * 0.5f, screen.y * 0.5f, 0);
  m_ScreenBounds = Engine::Vector3(m_ScreenCentre.x * m_ScreenBoundOffset, m_ScreenCentre.y * m_ScreenBoundOffset, 0);
}

Indicator* OffScreenIndicator::SetTarget(Engine::Transform* target, const Engine::Vector3& offset,
                                         const std::shared_ptr<Engine::Template>& indicatorTemplate) {
  if (!target || !indicatorTemplate) {
    Engine::Log::Error("OffScreenIndicator '{}': SetTarget needs a target and a marker template ({} given)", name(),
                       !target ? "no target" : "no template");
    return nullptr;
  }
  Engine::SceneObject* copy = indicatorTemplate->Instantiate(transform());
  Indicator* indicator = copy ? copy->GetComponent<Indicator>() : nullptr;
  if (!indicator) {
    Engine::Log::Error("OffScreenIndicator '{}': the marker template '{}' has no Indicator on its root", name(),
                       indicatorTemplate->resourcePath());
    if (copy) Engine::Destroy(copy);
    return nullptr;
  }
  indicator->SetTarget(target, offset);
  DropDestroyed();
  m_Indicators.emplace_back(indicator);
  // Markers wait for the player: without one there is no distance to show and nothing to follow.
  if (!Character()) copy->SetActive(false);
  return indicator;
}

void OffScreenIndicator::RemoveTarget(const Engine::Transform* target) {
  DropDestroyed();
  auto it = std::find_if(m_Indicators.begin(), m_Indicators.end(),
                         [target](const Engine::Ref<Indicator>& i) { return i->Target() == target; });
  if (it == m_Indicators.end()) return;
  Indicator* indicator = it->Get();
  m_Indicators.erase(it);
  Engine::Destroy(indicator->gameObject());
}

void OffScreenIndicator::RemoveAllTargets() {
  for (const Engine::Ref<Indicator>& indicator : m_Indicators)
    if (indicator) Engine::Destroy(indicator->gameObject());
  m_Indicators.clear();
}

const std::vector<Engine::Ref<Indicator>>& OffScreenIndicator::Indicators() {
  DropDestroyed();
  return m_Indicators;
}

void OffScreenIndicator::OnAttachCharacter(Controller::Character::BaseCharacter* character) {
  CharacterMonitor::OnAttachCharacter(character);
  if (!character) return;
  DropDestroyed();
  for (const Engine::Ref<Indicator>& indicator : m_Indicators) indicator->gameObject()->SetActive(true);
}

void OffScreenIndicator::DropDestroyed() {
  // A marker's object can go without RemoveTarget (its machine's scene unloading, say): forget it.
  std::erase_if(m_Indicators, [](const Engine::Ref<Indicator>& i) { return !i || !i->IsAlive(); });
}

}  // namespace Framework::UI
