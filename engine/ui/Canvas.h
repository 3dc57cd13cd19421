#pragma once
// The root of a UI: a screen-space canvas covers the screen and scales its contents from a reference
// resolution; a world-space canvas is a rectangle placed by its own Transform. Canvases draw in
// ascending sortingOrder (the renderer asks UiSystem for that order); world-space canvases draw under
// the screen's, the farthest first.
//
// Scale with screen size: factor = 2^lerp(log2(screen.x / ref.x), log2(screen.y / ref.y), match), so
// match 0 follows the width, 1 the height, 0.5 balances both.
//
// The scale factor and whether the canvas is a root are asked for by every layout question below it, so
// both are kept: the factor while the screen size and the canvas's scaling fields are unchanged, the
// root answer while the component lists of the objects above (up to the nearest canvas) are unchanged.
#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

class Canvas : public UIBehaviour {
  ENGINE_TYPE(Canvas)
 public:
  enum class RenderMode : uint8_t { ScreenSpaceOverlay, WorldSpace };
  enum class ScaleMode : uint8_t { ConstantPixelSize, ScaleWithScreenSize };

  RenderMode m_RenderMode = RenderMode::ScreenSpaceOverlay;
  ScaleMode m_ScaleMode = ScaleMode::ScaleWithScreenSize;
  /// [Units: pixels]
  Vector2 m_ReferenceResolution{1920, 1080};
  /// [Limit: 0..1]
  float m_MatchWidthOrHeight = 0.5f;
  /// ConstantPixelSize only [Limit: > 0].
  float m_ScaleFactor = 1;
  int m_SortingOrder = 0;

  // World-space canvases (WorldCanvas.h): drawn facing the camera at their Transform's position, one
  // canvas unit covering the Transform's scale in world units.
  /// The smallest and largest on-screen size of one canvas unit, for a screen m_ReferenceResolution.y
  /// tall (0: no limit). [Units: pixels per canvas unit]
  float m_MinPixelScale = 0;
  float m_MaxPixelScale = 0;
  /// Not drawn farther than this from the camera (0: no limit). [Units: world units]
  float m_MaxDistance = 0;

  int sortingOrder() const { return m_SortingOrder; }
  void SetSortingOrder(int order) { m_SortingOrder = order; }
  /// Canvas units to pixels.
  float scaleFactor() const;
  /// A screen-space canvas's size in canvas units (the screen divided by the scale factor).
  Vector2 canvasSize() const;
  /// True when no Canvas is above this one.
  bool isRootCanvas() const;
  /// Screen-space and root: lays out against the screen.
  bool coversScreen() const;
  Canvas* rootCanvas() const;

  /// The screen the canvases cover [Units: pixels]. The renderer sets it from the window; tests set it
  /// to what they need. 1920 x 1080 until set.
  static Vector2 screenSize();
  static void SetScreenSize(Vector2 pixels);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct ScaleKey {
    Vector2 screen{0, 0};
    Vector2 reference{0, 0};
    float match = 0;
    float constantFactor = 0;
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    bool operator==(const ScaleKey&) const = default;
  };
  // One object above the canvas as it was when the root answer was found.
  struct AncestorMark {
    const SceneObject* object;
    size_t componentCount;
    const Component* lastComponent;
  };
  float ComputeScaleFactor() const;
  bool RootAnswerHolds() const;

  mutable ScaleKey m_ScaleKey;
  mutable float m_ScaleFactorKept = 0;
  mutable bool m_ScaleKept = false;
  // The objects walked, from the parent up to the nearest canvas (or the top).
  mutable std::vector<AncestorMark> m_RootMarks;
  mutable const SceneObject* m_RootMarksOf = nullptr;
  // The nearest canvas above, or null when this is a root.
  mutable Ref<Canvas> m_CanvasAbove;
  mutable bool m_FoundAbove = false;
  mutable bool m_RootKept = false;
};

/// Fades and locks a branch of the UI: its alpha multiplies the widgets' below it, and it can make
/// them non-interactable or let pointer hits pass through.
class CanvasGroup : public UIBehaviour {
  ENGINE_TYPE(CanvasGroup)
 public:
  float m_Alpha = 1;
  bool m_Interactable = true;
  bool m_BlocksRaycasts = true;
  /// Stops the walk: groups above this one do not apply.
  bool m_IgnoreParentGroups = false;

  float alpha() const { return m_Alpha; }
  void SetAlpha(float a) { m_Alpha = Mathf::Clamp01(a); }

  /// Combined effect of the groups on `object` and above (enabled ones only).
  struct Effect {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static Effect On(const SceneObject* object);
};

}  // namespace Engine
