#pragma once
// A 3D text label (nicknames over characters, speech bubbles). Glyphs come from the font's baked atlas
// and are laid out in the object's xy plane, facing -z, drawn blended and unlit (both sides).
//
// Size: one pixel of the font size is 0.1 x m_CharacterSize local units, so a line's width in the world
// is the sum of its advances at m_FontSize x m_CharacterSize x |lossy scale x| x 0.1 (GetTextWidth).
// m_Anchor puts that point of the text block at the object's origin; m_Alignment lines up the lines
// of several-line text inside the block.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEnums.h"

namespace Engine {

class Font;
class Mesh;

enum class TextAlignment : uint8_t { Left, Center, Right };

class TextMesh : public Renderer {
  ENGINE_TYPE(TextMesh)
 public:
  /// Local units per pixel of font size at character size 1.
  static constexpr float kUnitsPerPixel = 0.1f;

  std::string m_Text;
  /// Null: Noto Sans in m_FontStyle.
  std::shared_ptr<Font> m_Font;
  /// 0: Font::kDefaultFontSize. [Units: pixels]
  int m_FontSize = 0;
  /// Picks the default font's face; an explicit m_Font is drawn as it is.
  FontStyle m_FontStyle = FontStyle::Normal;
  float m_CharacterSize = 1;
  /// Multiplies the font's line height.
  float m_LineSpacing = 1;
  TextAnchor m_Anchor = TextAnchor::UpperLeft;
  TextAlignment m_Alignment = TextAlignment::Left;
  Color m_Color = Color::White();

  TextMesh();
  const std::string& text() const { return m_Text; }
  void SetText(std::string t) { m_Text = std::move(t); }
  /// The font in use (m_Font, else the default for the style; null when no font can be found).
  std::shared_ptr<Font> font() const;
  void SetFont(std::shared_ptr<Font> f) { m_Font = std::move(f); }
  int fontSize() const { return m_FontSize; }
  void SetFontSize(int s) { m_FontSize = s; }
  FontStyle fontStyle() const { return m_FontStyle; }
  void SetFontStyle(FontStyle s) { m_FontStyle = s; }
  float characterSize() const { return m_CharacterSize; }
  void SetCharacterSize(float s) { m_CharacterSize = s; }
  float lineSpacing() const { return m_LineSpacing; }
  void SetLineSpacing(float s) { m_LineSpacing = s; }
  TextAnchor anchor() const { return m_Anchor; }
  void SetAnchor(TextAnchor a) { m_Anchor = a; }
  TextAlignment alignment() const { return m_Alignment; }
  void SetAlignment(TextAlignment a) { m_Alignment = a; }
  const Color& color() const { return m_Color; }
  void SetColor(const Color& c) { m_Color = c; }

  /// World width of the widest line of `text` as this label would draw it. [Units: world units]
  float GetTextWidth(std::string_view text) const;
  float GetTextWidth() const { return GetTextWidth(m_Text); }
  /// Distance between baselines in local units.
  float GetLineHeight() const;

  /// The glyph quads in local space (null without text or font). Bakes the font atlas when needed.
  const Mesh* GetMesh();

  bool GetWorldSphere(Vector3& centre, float& radius) const override;
  void Collect(const RenderView& view, std::vector<DrawItem>& out) override;

 private:
  int EffectiveFontSize() const;
  /// The text block in local units: min x, min y, max x, max y.
  Vector4 BlockRect(const Font& f) const;

  std::shared_ptr<Mesh> m_Mesh;
  std::string m_BuiltText;
  const Font* m_BuiltFont = nullptr;
  uint64_t m_BuiltAtlas = 0;
  std::array<float, 6> m_BuiltKey{};
};

}  // namespace Engine
