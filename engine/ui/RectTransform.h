#pragma once
// Layout of a UI element inside its parent's rectangle, living beside the object's Transform.
//
// The anchors (anchorMin, anchorMax) are fractions of the parent's rectangle; the element's size is the
// anchors' span plus sizeDelta, and its pivot (a fraction of its own rectangle) sits at the anchors'
// reference point (the anchor box interpolated by the pivot) plus anchoredPosition. Units are canvas
// units: a root canvas is its screen size divided by its scale factor. Parentless elements and the
// children of non-UI objects lay out inside an empty rectangle at their parent's origin.
//
// The RectTransform owns its Transform's local x and y (it writes the pivot's position there, and a root
// canvas's Transform gets the screen centre and the scale factor), so world coordinates of a screen-space
// canvas are screen pixels, origin bottom-left. Rotation, scale and z of UI objects stay the Transform's.
//
// The layout (rect, pivot position) is kept once computed and reused while what it was computed from is
// unchanged: the element's own five fields (compared bit for bit, so writing them directly is seen
// too), its parent RectTransform and that parent's rectangle, and for a root screen canvas the screen
// and canvas sizes. Asking it is a walk up the parents comparing those, with no search and no sums.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace Engine {

class Canvas;
class ContentSizeFitter;
class HorizontalOrVerticalLayoutGroup;
class LayoutElement;
class Text;

class RectTransform : public Component {
  ENGINE_TYPE(RectTransform)
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left, Right, Top, Bottom };

  // Serialised fields (set them through the setters in game code: size changes reach the layouts).
  Vector2 m_AnchorMin{0.5f, 0.5f};
  Vector2 m_AnchorMax{0.5f, 0.5f};
  Vector2 m_AnchoredPosition{0, 0};
  Vector2 m_SizeDelta{100, 100};
  Vector2 m_Pivot{0.5f, 0.5f};

  /// The RectTransform of `object`, added when it has none.
  static RectTransform* Of(SceneObject* object);
  /// The RectTransform of `object`, or null (cheaper than GetComponent).
  static RectTransform* Find(const SceneObject* object);

  /// The components of this object that layout consults (null when absent). Looked up again only when
  /// the object's component list changes, so layout passes do not search component lists.
  struct LayoutParts {
    Canvas* canvas = nullptr;
    Text* text = nullptr;
    LayoutElement* element = nullptr;
    HorizontalOrVerticalLayoutGroup* group = nullptr;
    ContentSizeFitter* fitter = nullptr;
  };
  const LayoutParts& parts() const;

  Vector2 anchorMin() const { return m_AnchorMin; }
  Vector2 anchorMax() const { return m_AnchorMax; }
  Vector2 anchoredPosition() const { return m_AnchoredPosition; }
  Vector2 sizeDelta() const { return m_SizeDelta; }
  Vector2 pivot() const { return m_Pivot; }
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  void SetSizeDelta(Vector2 v);
  void SetPivot(Vector2 v);
  /// Lower-left and upper-right corners relative to the anchors (the "left/bottom" and "-right/-top" insets).
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);
  /// Changes sizeDelta so the element is `size` wide (or tall) with its anchors as they are.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  /// Anchors the element to one edge of its parent, `inset` in from it, `size` across.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  /// The element's rectangle in its own space (origin at the pivot) [Units: canvas units].
  Rect rect() const;
  /// The pivot's position in the parent's space (origin at the parent's pivot).
  Vector2 localPivotPosition() const;
  /// The rectangle of the parent RectTransform, or the canvas area for a root canvas.
  Rect parentRect() const;
  RectTransform* parentRectTransform() const;
  /// The nearest Canvas on this object or above; null when the element is on no canvas.
  Canvas* canvas() const;

  /// Corners in this element's space: lower-left, upper-left, upper-right, lower-right.
  void GetLocalCorners(Vector3 corners[4]) const;
  /// The same corners in world space (screen pixels on a screen-space canvas).
  void GetWorldCorners(Vector3 corners[4]) const;
  /// Whether a screen point [Units: pixels, origin bottom-left] falls inside the element.
  bool ContainsScreenPoint(Vector2 screenPoint) const;

  /// Writes the layout into the Transforms from the root down to this element.
  void SyncTransforms() const;
  /// Writes the layout into the parents' Transforms (as SyncTransforms does for the parent) and returns
  /// localPivotPosition(), in one walk up the parents; this element's own Transform is not written.
  Vector2 SyncParentsAndGetPivotPosition() const;

 private:
  // The computed layout and what it was computed from.
  struct Layout {
    // Inputs: anchorMin, anchorMax, sizeDelta, pivot, anchoredPosition, each as its 64 bits.
    uint64_t fields[5] = {};
    const RectTransform* parent = nullptr;
    uint64_t parentStamp = 0;
    bool screen = false;  // laid out as a root screen canvas
    Vector2 screenSize{0, 0};
    Vector2 canvasSize{0, 0};
    // Results.
    Rect rect;
    Vector2 pivotPosition{0, 0};
    /// 0 until computed; a new value from a shared counter whenever `rect` changes, so a child
    /// compares one number to know its parent's rectangle is the one it used.
    uint64_t stamp = 0;
  };
  const Layout& CurrentLayout() const;
  // This element's layout as a root screen canvas, or inside its parent's (already current) layout.
  const Layout& RefreshAsScreen(const Canvas* canvas) const;
  const Layout& Refresh(const RectTransform* parent, const Layout* parentLayout) const;
  // SyncTransforms' walk: the parents first, then this element; returns its layout.
  const Layout& SyncChain() const;

  void Changed();
  Transform* OwnTransform() const;

  mutable Layout m_Layout;
  mutable Transform* m_OwnTransform = nullptr;
  mutable LayoutParts m_Parts;
  mutable size_t m_PartsCount = ~size_t{0};
  mutable const Component* m_PartsLast = nullptr;
  mutable const Transform* m_ParentSeen = nullptr;
  mutable Ref<RectTransform> m_ParentRect;
  // A parent without a RectTransform is searched again only when its component list changes.
  mutable size_t m_ParentCount = ~size_t{0};
  mutable const Component* m_ParentLast = nullptr;
};

}  // namespace Engine
