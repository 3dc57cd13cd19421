#pragma once
// One off-screen marker: what it points at (a transform plus a world-space offset) and the pieces it
// shows: the distance label, the border arrow and the on-screen image. OffScreenIndicator creates it
// from a template and sets its target.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {
class RectTransform;
class Text;
class Transform;
}  // namespace Engine

namespace Framework::UI {

class Indicator : public Engine::Component {
  ENGINE_TYPE(Indicator)
 public:
  /// What the marker points at; null until set, and once the target is destroyed.
  Engine::Transform* Target() const { return m_Target.Get(); }
  /// Added to the target's world position [Units: world units].
  const Engine::Vector3& Offset() const { return m_Offset; }
  Engine::Text* Text() const { return m_Text.Get(); }
  Engine::Transform* Arrow() const { return m_Arrow.Get(); }
  Engine::Transform* Image() const { return m_Image.Get(); }

  void SetTarget(Engine::Transform* target, const Engine::Vector3& offset);
  /// The marker's own RectTransform (null when it has none), found once and kept.
  Engine::RectTransform* Rect() const;

  /// Distance label. Set in the editor.
  Engine::Ref<Engine::Text> m_Text;
  /// The arrow shown at the screen border. Set in the editor.
  Engine::Ref<Engine::Transform> m_Arrow;
  /// The marker shown over the goal while it is on screen. Set in the editor.
  Engine::Ref<Engine::Transform> m_Image;

 private:
  Engine::Ref<Engine::Transform> m_Target;
  Engine::Vector3 m_Offset{0, 0, 0};
  mutable Engine::Ref<Engine::RectTransform> m_Rect;
};

}  // namespace Framework::UI
