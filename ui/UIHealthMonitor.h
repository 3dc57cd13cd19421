#pragma once
// The HUD's hit points: one icon per hit point the attached character has left, rebuilt when a
// character is attached and after every "OnCharacterDamage" on it.
#include <memory>

#include "character/CharacterMonitor.h"
#include "engine/core/Object.h"
#include "engine/core/Math.h"
#include "ui/CharacterEventSubscription.h"

namespace Engine {
class RectTransform;
class SceneObject;
class Template;
}  // namespace Engine

namespace Framework::UI {

class UIHealthMonitor : public Controller::Character::CharacterMonitor {
  ENGINE_TYPE(UIHealthMonitor)
 public:
  UIHealthMonitor();

  /// Removes the icons under m_Content (at the end of the frame) and makes one per remaining hit
  /// point (none without a character or its health).
  void Refresh();

  void OnAttachCharacter(Controller::Character::BaseCharacter* character) override;
  void OnDestroy() override;

  /// One hit-point icon. Set in the editor.
  std::shared_ptr<Engine::Template> m_HealthItemPrefab;
  /// Parent of the icons. Set in the editor.
  Engine::Ref<Engine::RectTransform> m_Content;

 private:
  void OnCharacterDamage(int amount, Engine::Vector3 position, Engine::Vector3 force, Engine::SceneObject* killer);

  CharacterEventSubscription<UIHealthMonitor, void (UIHealthMonitor::*)(int, Engine::Vector3, Engine::Vector3,
                                                                        Engine::SceneObject*)>
      m_Damage;
};

}  // namespace Framework::UI
