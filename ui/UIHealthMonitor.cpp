/*
 * Keeps a set of icons in step with a character's health by rebuilding it in full. Attaching a
 * character and taking damage both lead to Refresh, which reads the current health instead of
 * using the event's amount, so no separate count can drift. The icons are therefore right only if
 * the health has already dropped when the event arrives.
 */
#include "ui/UIHealthMonitor.h"

#include <vector>

#include "character/BaseCharacter.h"
#include "character/Health.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Template.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/Events.h"

namespace Framework::UI {

UIHealthMonitor::UIHealthMonitor()
    : m_Damage(Toolkit::CharacterEvents::OnCharacterDamage, this, &UIHealthMonitor::OnCharacterDamage) {}

void UIHealthMonitor::OnDestroy() {
  m_Damage.Detach();
  CharacterMonitor::OnDestroy();
}

void UIHealthMonitor::OnAttachCharacter(Controller::Character::BaseCharacter* character) {
  CharacterMonitor::OnAttachCharacter(character);
  m_Damage.Attach(character ? character->gameObject() : nullptr);
  Refresh();
}

void UIHealthMonitor::OnCharacterDamage(int, Engine::Vector3, Engine::Vector3, Engine::SceneObject*) { Refresh(); }

void UIHealthMonitor::Refresh() {
  Engine::RectTransform* content = m_Content.Get();
  if (!content) {
    Engine::Log::Error("UIHealthMonitor '{}': m_Content is not set; there is nowhere to show the hit points", name());
    return;
  }
  Engine::Transform* parent = content->transform();
  // The children are gathered before any is destroyed, so the index loop does not depend on how
  // removal changes the child list.
  std::vector<Engine::SceneObject*> old;
  for (int i = 0; i < parent->childCount(); ++i) old.push_back(parent->GetChild(i)->gameObject());
  // A second refresh in the same frame still finds the old icons here; those already marked for
  // removal are skipped.
  for (Engine::SceneObject* child : old)
    if (!child->IsDestroyRequested()) Engine::Destroy(child);

  const Controller::Character::BaseCharacter* character = Character();
  const Controller::Character::CharacterHealth* health = character ? character->Health() : nullptr;
  // The old icons are on their way out by now, so detaching a character leaves the display empty.
  if (!health) return;
  if (!m_HealthItemPrefab) {
    Engine::Log::Error("UIHealthMonitor '{}': m_HealthItemPrefab is not set; no hit-point icons", name());
    return;
  }
  for (int i = 0; i < health->CurrentHealth(); ++i) m_HealthItemPrefab->Instantiate(parent);
}

}  // namespace Framework::UI
