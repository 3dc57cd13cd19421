#pragma once
// How a surface looks: a colour, a main texture with its offset and scale, and how it blends. A data
// asset shared by every renderer that names it; a renderer's material() makes that renderer its own
// copy first (Renderer.h), so changing it does not change the others.
//
//   {"$type": "Material", "m_Color": "#C83C3C", "m_MainTexture": "Skins/Worker",
//    "m_MainTextureScale": [2, 2], "m_RenderMode": "Transparent"}
#include <memory>

#include "engine/core/Math.h"
#include "engine/data/Asset.h"

namespace Engine {

class Texture2D;

class Material : public DataAsset {
  ENGINE_TYPE(Material)
 public:
  /// Opaque: depth-tested and written, sorted by material then front to back. Cutout: opaque, but
  /// pixels whose alpha is below m_AlphaCutoff are dropped. Transparent: blended over what is behind,
  /// drawn back to front after every opaque surface.
  enum class RenderMode : uint8_t { Opaque, Cutout, Transparent };

  Color m_Color = Color::White();
  std::shared_ptr<Texture2D> m_MainTexture;
  Vector2 m_MainTextureOffset{0, 0};
  Vector2 m_MainTextureScale{1, 1};
  RenderMode m_RenderMode = RenderMode::Opaque;
  /// [Limit: 0..1]
  float m_AlphaCutoff = 0.5f;
  /// Lit by the directional light and ambient light; false shows the colour as it is.
  bool m_Lit = true;
  /// Draws both sides of each triangle.
  bool m_DoubleSided = false;

  Material() = default;
  /// A fresh material with the values of `source` (its own object; the texture is shared).
  explicit Material(const Material& source);

  const Color& color() const { return m_Color; }
  void SetColor(const Color& c) { m_Color = c; }
  const std::shared_ptr<Texture2D>& mainTexture() const { return m_MainTexture; }
  void SetMainTexture(std::shared_ptr<Texture2D> t) { m_MainTexture = std::move(t); }
  const Vector2& mainTextureOffset() const { return m_MainTextureOffset; }
  void SetMainTextureOffset(const Vector2& o) { m_MainTextureOffset = o; }
  const Vector2& mainTextureScale() const { return m_MainTextureScale; }
  void SetMainTextureScale(const Vector2& s) { m_MainTextureScale = s; }
  RenderMode renderMode() const { return m_RenderMode; }
  void SetRenderMode(RenderMode m) { m_RenderMode = m; }
  bool isTransparent() const { return m_RenderMode == RenderMode::Transparent; }

  /// A copy named "<name> (Instance)".
  std::shared_ptr<Material> Clone() const;
  /// What renderers without a material draw with: white, lit, opaque.
  static const std::shared_ptr<Material>& defaultMaterial();
};

}  // namespace Engine
