#pragma once
// The HUD's goal markers: one Indicator per goal (the machines, the elevator's waiting point), made
// from the goal's own marker template under this component, in creation order. It is a character
// monitor: markers stay hidden until the local player's character is attached.
//
// This holds the bookkeeping of the markers (add, remove, remove all, show on attach). Placing them
// on screen each frame (projection through the camera, border arrows, distance texts) joins when the
// camera does.
#include <memory>
#include <vector>

#include "character/CharacterMonitor.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {
class Template;
class Transform;
}  // namespace Engine

namespace Framework::UI {

class Indicator;

class OffScreenIndicator : public Controller::Character::CharacterMonitor {
  ENGINE_TYPE(OffScreenIndicator)
 public:
  /// Adds a marker for `target`: `indicatorTemplate` (whose root carries an Indicator) is created as
  /// a child of this object, pointed at `target` + `offset`, and appended to the list. Without an
  /// attached character the new marker starts hidden. A null target or template, or a template
  /// without an Indicator, is logged and adds nothing (returns null).
  Indicator* SetTarget(Engine::Transform* target, const Engine::Vector3& offset,
                       const std::shared_ptr<Engine::Template>& indicatorTemplate);
  /// Removes and destroys the first marker whose target is `target`; no such marker: nothing happens.
  void RemoveTarget(const Engine::Transform* target);
  /// Destroys every marker and empties the list.
  void RemoveAllTargets();

  /// The live markers in creation order (markers destroyed from outside are dropped first).
  const std::vector<Engine::Ref<Indicator>>& Indicators();

  /// Stores the character and, when there is one, shows every marker.
  void OnAttachCharacter(Controller::Character::BaseCharacter* character) override;
  void Start() override;

  /// Share of the half-screen used for the border placement. [Limit: 0..1]
  float m_ScreenBoundOffset = 0.9f;

  /// Screen centre and border bounds, in pixels, taken from the screen size before the first frame.
  const Engine::Vector3& ScreenCentre() const { return m_ScreenCentre; }
  const Engine::Vector3& ScreenBounds() const { return m_ScreenBounds; }

 private:
  void DropDestroyed();

  Engine::Vector3 m_ScreenCentre{0, 0, 0};
  Engine::Vector3 m_ScreenBounds{0, 0, 0};
  std::vector<Engine::Ref<Indicator>> m_Indicators;
};

}  // namespace Framework::UI
