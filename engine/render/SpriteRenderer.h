#pragma once
// Draws a sprite as a flat picture in the world, in the object's xy plane facing -z (or, as a
// billboard, always facing the camera). Sprites are blended: they sort by sorting layer, sorting order,
// then back to front, and are lit by nothing. Sliced drawing stretches the middle of the picture to
// m_Size and keeps the sprite's borders at their size (speech bubbles that grow with their text).
#include <array>
#include <memory>

#include "engine/render/Renderer.h"

namespace Engine {

class Mesh;
class Sprite;

class SpriteRenderer : public Renderer {
  ENGINE_TYPE(SpriteRenderer)
 public:
  enum class DrawMode : uint8_t { Simple, Sliced };

  std::shared_ptr<Sprite> m_Sprite;
  /// Multiplies the picture; alpha fades it.
  Color m_Color = Color::White();
  bool m_FlipX = false;
  bool m_FlipY = false;
  DrawMode m_DrawMode = DrawMode::Simple;
  /// Size drawn in Sliced mode. [Units: local units]
  Vector2 m_Size{1, 1};
  /// Turns to face the camera every frame (position and scale still follow the transform).
  bool m_Billboard = false;

  SpriteRenderer();
  const std::shared_ptr<Sprite>& sprite() const { return m_Sprite; }
  void SetSprite(std::shared_ptr<Sprite> s) { m_Sprite = std::move(s); }
  const Color& color() const { return m_Color; }
  void SetColor(const Color& c) { m_Color = c; }
  bool flipX() const { return m_FlipX; }
  void SetFlipX(bool v) { m_FlipX = v; }
  bool flipY() const { return m_FlipY; }
  void SetFlipY(bool v) { m_FlipY = v; }
  DrawMode drawMode() const { return m_DrawMode; }
  void SetDrawMode(DrawMode m) { m_DrawMode = m; }
  bool billboard() const { return m_Billboard; }
  void SetBillboard(bool v) { m_Billboard = v; }
  /// Simple: the sprite's own size; Sliced: m_Size.
  Vector2 size() const;
  void SetSize(const Vector2& s) { m_Size = s; }

  /// The quad (or nine-slice) in local space for the current sprite and settings (null without a sprite).
  const Mesh* GetMesh();

  bool GetWorldSphere(Vector3& centre, float& radius) const override;
  void Collect(const RenderView& view, std::vector<DrawItem>& out) override;

  /// Unlit, blended, both sides: what sprites draw with when no material is set.
  static const std::shared_ptr<Material>& defaultSpriteMaterial();

 private:
  Matrix4x4 ModelMatrix(const RenderView* view) const;

  std::shared_ptr<Mesh> m_Mesh;
  // What the mesh was built from: the sprite, then its rect, pivot, border, size and the flags.
  const Sprite* m_BuiltSprite = nullptr;
  std::array<float, 16> m_BuiltKey{};
};

}  // namespace Engine
