#include "engine/ui/UiTypes.h"

#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Engine {
namespace {

// Adds the fields inherited from Graphic and returns the same builder, so a widget's own fields
// can be chained on. It is a template because each widget has its own TypeBuilder type.
template <typename T>
TypeBuilder<T>& GraphicFields(TypeBuilder<T>& b) {
  return b.Field("m_Color", &Graphic::m_Color).Field("m_RaycastTarget", &Graphic::m_RaycastTarget);
}

// The counterpart for Selectable widgets. RegisterSliderType lists these two fields itself, so a
// field added here has to be added there as well.
template <typename T>
TypeBuilder<T>& SelectableFields(TypeBuilder<T>& b) {
  return b.Field("m_Interactable", &Selectable::m_Interactable).Field("m_TargetGraphic", &Selectable::m_TargetGraphic);
}

// Both layout directions keep their settings in the common base, so one list serves them. T must
// derive from G for these member pointers to apply.
template <typename T>
void RegisterLayoutGroup(const char* fullName) {
  using G = HorizontalOrVerticalLayoutGroup;
  TypeRegistry::Register<T>(fullName)
      .Field("m_Padding", &G::m_Padding)
      .Field("m_Spacing", &G::m_Spacing)
      .Field("m_ChildAlignment", &G::m_ChildAlignment)
      .Field("m_ChildControlWidth", &G::m_ChildControlWidth)
      .Field("m_ChildControlHeight", &G::m_ChildControlHeight)
      .Field("m_ChildForceExpandWidth", &G::m_ChildForceExpandWidth)
      .Field("m_ChildForceExpandHeight", &G::m_ChildForceExpandHeight)
      .Field("m_ReverseArrangement", &G::m_ReverseArrangement);
}

}  // namespace

void RegisterUiTypes() {
  TypeRegistry::RegisterEnum<TextAnchor>({{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
                                          {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6},
                                          {"LowerCenter", 7}, {"LowerRight", 8}});
  TypeRegistry::RegisterEnum<FontStyle>({{"Normal", 0}, {"Bold", 1}, {"Italic", 2}, {"BoldAndItalic", 3}});
  TypeRegistry::RegisterEnum<HorizontalWrapMode>({{"Wrap", 0}, {"Overflow", 1}});
  TypeRegistry::RegisterEnum<VerticalWrapMode>({{"Truncate", 0}, {"Overflow", 1}});
  TypeRegistry::RegisterEnum<Image::Type>({{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}});
  TypeRegistry::RegisterEnum<Image::FillMethod>(
      {{"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4}});
  TypeRegistry::RegisterEnum<Canvas::RenderMode>({{"ScreenSpaceOverlay", 0}, {"WorldSpace", 1}});
  TypeRegistry::RegisterEnum<Canvas::ScaleMode>({{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}});
  TypeRegistry::RegisterEnum<ContentSizeFitter::FitMode>({{"Unconstrained", 0}, {"MinSize", 1}, {"PreferredSize", 2}});
  TypeRegistry::RegisterEnum<InputField::LineType>({{"SingleLine", 0}, {"MultiLine", 1}});

  TypeRegistry::RegisterStruct<RectOffset>("RectOffset")
      .Field("m_Left", &RectOffset::m_Left)
      .Field("m_Right", &RectOffset::m_Right)
      .Field("m_Top", &RectOffset::m_Top)
      .Field("m_Bottom", &RectOffset::m_Bottom);

  TypeRegistry::Register<RectTransform>("Engine.RectTransform")
      .Field("m_AnchorMin", &RectTransform::m_AnchorMin)
      .Field("m_AnchorMax", &RectTransform::m_AnchorMax)
      .Field("m_AnchoredPosition", &RectTransform::m_AnchoredPosition)
      .Field("m_SizeDelta", &RectTransform::m_SizeDelta)
      .Field("m_Pivot", &RectTransform::m_Pivot);

  TypeRegistry::Register<Canvas>("Engine.Canvas")
      .Field("m_RenderMode", &Canvas::m_RenderMode)
      .Field("m_ScaleMode", &Canvas::m_ScaleMode)
      .Field("m_ReferenceResolution", &Canvas::m_ReferenceResolution)
      .Field("m_MatchWidthOrHeight", &Canvas::m_MatchWidthOrHeight)
      .Field("m_ScaleFactor", &Canvas::m_ScaleFactor)
      .Field("m_SortingOrder", &Canvas::m_SortingOrder)
      .Field("m_MinPixelScale", &Canvas::m_MinPixelScale)
      .Field("m_MaxPixelScale", &Canvas::m_MaxPixelScale)
      .Field("m_MaxDistance", &Canvas::m_MaxDistance);
  TypeRegistry::Register<CanvasGroup>("Engine.CanvasGroup")
      .Field("m_Alpha", &CanvasGroup::m_Alpha)
      .Field("m_Interactable", &CanvasGroup::m_Interactable)
      .Field("m_BlocksRaycasts", &CanvasGroup::m_BlocksRaycasts)
      .Field("m_IgnoreParentGroups", &CanvasGroup::m_IgnoreParentGroups);

  auto text = TypeRegistry::Register<Text>("Engine.Text");
  GraphicFields(text)
      .Field("m_Text", &Text::m_Text)
      .Field("m_FontSize", &Text::m_FontSize)
      .Field("m_FontStyle", &Text::m_FontStyle)
      .Field("m_Alignment", &Text::m_Alignment)
      .Field("m_RichText", &Text::m_RichText)
      .Field("m_LineSpacing", &Text::m_LineSpacing)
      .Field("m_HorizontalOverflow", &Text::m_HorizontalOverflow)
      .Field("m_VerticalOverflow", &Text::m_VerticalOverflow);

  auto image = TypeRegistry::Register<Image>("Engine.Image");
  GraphicFields(image)
      .Field("m_Sprite", &Image::m_Sprite)
      .Field("m_Type", &Image::m_Type)
      .Field("m_FillMethod", &Image::m_FillMethod)
      .Field("m_FillOrigin", &Image::m_FillOrigin)
      .Property<float>("m_FillAmount", [](Image& i, const float& v) { i.SetFillAmount(v); })
      .Field("m_FillClockwise", &Image::m_FillClockwise)
      .Field("m_PreserveAspect", &Image::m_PreserveAspect);

  auto button = TypeRegistry::Register<Button>("Engine.Button");
  SelectableFields(button);

  auto toggle = TypeRegistry::Register<Toggle>("Engine.Toggle");
  SelectableFields(toggle)
      .Field("m_IsOn", &Toggle::m_IsOn)
      .Field("m_Group", &Toggle::m_Group)
      .Field("m_Graphic", &Toggle::m_Graphic);
  TypeRegistry::Register<ToggleGroup>("Engine.ToggleGroup").Field("m_AllowSwitchOff", &ToggleGroup::m_AllowSwitchOff);

  RegisterSliderType();

  auto input = TypeRegistry::Register<InputField>("Engine.InputField");
  SelectableFields(input)
      .Field("m_Text", &InputField::m_Text)
      .Field("m_CharacterLimit", &InputField::m_CharacterLimit)
      .Field("m_LineType", &InputField::m_LineType)
      .Field("m_ReadOnly", &InputField::m_ReadOnly)
      .Field("m_TextComponent", &InputField::m_TextComponent)
      .Field("m_Placeholder", &InputField::m_Placeholder);

  TypeRegistry::Register<ScrollRect>("Engine.ScrollRect")
      .Field("m_Content", &ScrollRect::m_Content)
      .Field("m_Viewport", &ScrollRect::m_Viewport)
      .Field("m_Horizontal", &ScrollRect::m_Horizontal)
      .Field("m_Vertical", &ScrollRect::m_Vertical)
      .Field("m_ScrollSensitivity", &ScrollRect::m_ScrollSensitivity);

  TypeRegistry::Register<LayoutElement>("Engine.LayoutElement")
      .Field("m_MinWidth", &LayoutElement::m_MinWidth)
      .Field("m_MinHeight", &LayoutElement::m_MinHeight)
      .Field("m_PreferredWidth", &LayoutElement::m_PreferredWidth)
      .Field("m_PreferredHeight", &LayoutElement::m_PreferredHeight)
      .Field("m_FlexibleWidth", &LayoutElement::m_FlexibleWidth)
      .Field("m_FlexibleHeight", &LayoutElement::m_FlexibleHeight)
      .Field("m_IgnoreLayout", &LayoutElement::m_IgnoreLayout);
  RegisterLayoutGroup<VerticalLayoutGroup>("Engine.VerticalLayoutGroup");
  RegisterLayoutGroup<HorizontalLayoutGroup>("Engine.HorizontalLayoutGroup");
  TypeRegistry::Register<ContentSizeFitter>("Engine.ContentSizeFitter")
      .Field("m_HorizontalFit", &ContentSizeFitter::m_HorizontalFit)
      .Field("m_VerticalFit", &ContentSizeFitter::m_VerticalFit);
}

}  // namespace Engine
