#pragma once
// Automatic layout: groups that stack their children in a column or a row, elements that state their
// own sizes, and a fitter that sizes an element to its content (lists of chat lines or gifts).
//
// Sizes come in three kinds per axis: minimum, preferred and flexible (a share of leftover space).
// A LayoutElement's values win over what a group or a Text computes; unset values are negative.
// LayoutRebuilder runs the layout: first widths (children's needs, then sizes set from the top down),
// then heights, so a wrapped text's height follows the width it was given.
#include <cstdint>
#include <vector>

#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UiEnums.h"

namespace Engine {

class RectTransform;

/// Padding inside a group [Units: canvas units].
struct RectOffset {
  int m_Left = 0, m_Right = 0, m_Top = 0, m_Bottom = 0;
  int horizontal() const { return m_Left + m_Right; }
  int vertical() const { return m_Top + m_Bottom; }
};

class LayoutElement : public UIBehaviour {
  ENGINE_TYPE(LayoutElement)
 public:
  float m_MinWidth = -1, m_MinHeight = -1;
  float m_PreferredWidth = -1, m_PreferredHeight = -1;
  float m_FlexibleWidth = -1, m_FlexibleHeight = -1;
  /// Left out of the parent group's layout (placed by hand).
  bool m_IgnoreLayout = false;

  void OnEnable() override;
  void OnDisable() override;
};

class HorizontalOrVerticalLayoutGroup : public UIBehaviour {
 public:
  RectOffset m_Padding;
  float m_Spacing = 0;
  TextAnchor m_ChildAlignment = TextAnchor::UpperLeft;
  /// The group sets its children's width / height from their layout sizes (else leaves their size).
  bool m_ChildControlWidth = true;
  bool m_ChildControlHeight = true;
  /// Children take a share of the space left over, as if flexible 1.
  bool m_ChildForceExpandWidth = true;
  bool m_ChildForceExpandHeight = true;
  /// Lays the children out last to first.
  bool m_ReverseArrangement = false;

  virtual bool isVertical() const = 0;

  // Results of the last layout pass, per axis (0 width, 1 height).
  float totalMinSize(int axis) const { return m_TotalMin[axis]; }
  float totalPreferredSize(int axis) const { return m_TotalPreferred[axis]; }
  float totalFlexibleSize(int axis) const { return m_TotalFlexible[axis]; }

  /// Gathers the children and what they need along `axis` (children's layout already computed).
  void CalculateLayoutInput(int axis);
  /// Sizes and places the children along `axis` within this element's rectangle.
  void SetLayout(int axis);
  /// Changes when the children (which, their activity, their sizes) or this rectangle's size change.
  uint64_t Signature() const;
  void RememberSignature() { m_Signature = Signature(); }
  uint64_t rememberedSignature() const { return m_Signature; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void GatherChildren();
  void ChildSizes(RectTransform* child, int axis, float& min, float& preferred, float& flexible) const;
  float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
  float AlignmentOnAxis(int axis) const;
  float PaddingAlong(int axis) const { return static_cast<float>(axis == 0 ? m_Padding.horizontal() : m_Padding.vertical()); }

  std::vector<RectTransform*> m_Children;
  float m_TotalMin[2] = {0, 0}, m_TotalPreferred[2] = {0, 0}, m_TotalFlexible[2] = {0, 0};
  uint64_t m_Signature = 0;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  ENGINE_TYPE(VerticalLayoutGroup)
 public:
  bool isVertical() const override { return true; }
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  ENGINE_TYPE(HorizontalLayoutGroup)
 public:
  bool isVertical() const override { return false; }
};

/// Sizes its own element to the element's minimum or preferred size along the chosen axes.
class ContentSizeFitter : public UIBehaviour {
  ENGINE_TYPE(ContentSizeFitter)
 public:
  enum class FitMode : uint8_t { Unconstrained, MinSize, PreferredSize };
  FitMode m_HorizontalFit = FitMode::Unconstrained;
  FitMode m_VerticalFit = FitMode::Unconstrained;

  void SetLayout(int axis);
  void OnEnable() override;
  void OnDisable() override;
};

/// The sizes an element asks of its parent's layout [Units: canvas units].
namespace LayoutUtility {
float GetMinSize(const RectTransform* rect, int axis);
float GetPreferredSize(const RectTransform* rect, int axis);
float GetFlexibleSize(const RectTransform* rect, int axis);
}  // namespace LayoutUtility

}  // namespace Engine
