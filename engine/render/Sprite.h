#pragma once
// A picture to draw in the world or the UI: a texture, the rectangle of it to use, a pivot and how
// many pixels make one world unit. A sprite field may name a PNG (the whole picture, pivot in the
// centre, 100 pixels per unit) or a sprite asset:
//
//   {"$type": "Sprite", "m_Texture": "UI/Atlas", "m_Rect": [0, 64, 128, 64], "m_Pivot": [0.5, 0],
//    "m_PixelsPerUnit": 100, "m_Border": [16, 16, 16, 16]}
//
// Resources::Load<Sprite> finds only sprite assets; Sprite::Load and Sprite::LoadAll also take PNGs.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/Asset.h"
#include "engine/data/FieldReaders.h"

namespace Engine {

class Texture2D;

class Sprite : public DataAsset {
  ENGINE_TYPE(Sprite)
 public:
  std::shared_ptr<Texture2D> m_Texture;
  /// x, y, width, height in texture pixels from the bottom-left; a zero size uses the whole texture.
  Vector4 m_Rect{0, 0, 0, 0};
  /// Point of the rect at the object's origin, 0..1 from the bottom-left.
  Vector2 m_Pivot{0.5f, 0.5f};
  /// [Limit: > 0]
  float m_PixelsPerUnit = 100;
  /// Edges kept unstretched when drawn sliced: left, bottom, right, top. [Units: pixels]
  Vector4 m_Border{0, 0, 0, 0};

  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Vector4& rect,
                                        const Vector2& pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);
  /// The whole texture as a sprite; the same sprite for the same texture while it is held.
  static std::shared_ptr<Sprite> FromTexture(const std::shared_ptr<Texture2D>& texture);
  /// A sprite asset, or a PNG as a whole-picture sprite. Null (logged) when neither is there.
  static std::shared_ptr<Sprite> Load(const std::string& path);
  /// Every sprite asset and PNG under the folder, in path order.
  static std::vector<std::shared_ptr<Sprite>> LoadAll(const std::string& folder);

  const std::shared_ptr<Texture2D>& texture() const { return m_Texture; }
  /// The rect in use (the whole texture when m_Rect has no size). [Units: pixels]
  Vector4 rect() const;
  const Vector2& pivot() const { return m_Pivot; }
  float pixelsPerUnit() const { return m_PixelsPerUnit > 0 ? m_PixelsPerUnit : 100; }
  const Vector4& border() const { return m_Border; }
  /// Size in world units (rect size / pixels per unit).
  Vector2 size() const;
  /// The rect as texture coordinates: u0, v0, u1, v1.
  Vector4 uvRect() const;
};

/// A sprite field takes a sprite asset, a PNG path or a sprite made in place.
template <>
struct FieldReader<std::shared_ptr<Sprite>> {
  static bool Read(std::shared_ptr<Sprite>& out, const Json& j, ReadContext& ctx, const std::string& ptr);
};

}  // namespace Engine
