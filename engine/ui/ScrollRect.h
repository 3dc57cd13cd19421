#pragma once
// A scroll view: a content rectangle moved inside a viewport. Normalized positions run 0..1
// (horizontal: 0 shows the content's left edge, 1 its right edge; vertical: 0 its bottom, 1 its top)
// and are clamped; content no larger than the viewport does not scroll. Layouts waiting for a rebuild
// are rebuilt first, so a list that just grew scrolls to its real end.
#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

class RectTransform;

class ScrollRect : public UIBehaviour {
  ENGINE_TYPE(ScrollRect)
 public:
  Ref<RectTransform> m_Content;
  /// The visible area; this object's own rectangle when unset.
  Ref<RectTransform> m_Viewport;
  bool m_Horizontal = true;
  bool m_Vertical = true;
  /// Canvas units per scroll step.
  float m_ScrollSensitivity = 20;

  /// Raised with normalizedPosition() when the content moved.
  Signal<Vector2> onValueChanged;

  RectTransform* content() const { return m_Content.Get(); }
  RectTransform* viewport() const;

  float horizontalNormalizedPosition() const;
  float verticalNormalizedPosition() const;
  Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void SetHorizontalNormalizedPosition(float value);
  void SetVerticalNormalizedPosition(float value);
  void SetNormalizedPosition(Vector2 value);
  /// A wheel or drag: moves the content by `delta` steps (up and right positive), kept within bounds.
  void Scroll(Vector2 delta);

 private:
  struct Bounds {
    Vector2 viewMin, viewSize, contentMin, contentSize;
  };
  bool Measure(Bounds& b) const;
  float Normalized(const Bounds& b, int axis) const;
  /// Moves the content by `delta` in viewport space.
  void MoveContent(Vector2 delta);
  void SetNormalized(int axis, float value);
};

}  // namespace Engine
