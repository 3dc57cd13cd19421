/*
 * Turns textures, assets and JSON into sprites, and derives a sprite's size and texture
 * coordinates from its pixel rect. Load, LoadAll and the field reader pass what they find through
 * AsSprite, which wraps a plain texture by way of FromTexture. That function shares sprites
 * through a static cache, while Create makes a new one each time.
 */
#include "engine/render/Sprite.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/render/Texture2D.h"

namespace Engine {
namespace {

std::shared_ptr<Sprite> AsSprite(const std::shared_ptr<Asset>& asset) {
  if (auto s = std::dynamic_pointer_cast<Sprite>(asset)) return s;
  if (auto t = std::dynamic_pointer_cast<Texture2D>(asset)) return Sprite::FromTexture(t);
  return nullptr;
}

}  // namespace

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Vector4& rect, const Vector2& pivot,
                                       float pixelsPerUnit) {
  auto s = std::make_shared<Sprite>();
  if (texture) s->SetName(texture->name());
  s->m_Texture = std::move(texture);
  s->m_Rect = rect;
  s->m_Pivot = pivot;
  s->m_PixelsPerUnit = pixelsPerUnit;
  return s;
}

std::shared_ptr<Sprite> Sprite::FromTexture(const std::shared_ptr<Texture2D>& texture) {
  if (!texture) return nullptr;
  // Weak entries: the sprite lives while someone holds it, and one texture always gives the same one.
  static std::map<const Texture2D*, std::pair<std::weak_ptr<Texture2D>, std::weak_ptr<Sprite>>> cache;
  // These are references into the map entry, so the assignments below update the cache itself.
  auto& [tex, sprite] = cache[texture.get()];
  // The key is a bare address that a later texture could reuse, so the remembered texture must
  // match as well as the sprite being alive.
  if (auto s = sprite.lock(); s && tex.lock() == texture) return s;
  auto s = Create(texture, Vector4(0, 0, texture->width(), texture->height()));
  s->SetResourcePath(texture->resourcePath());
  tex = texture;
  sprite = s;
  return s;
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& path) {
  auto asset = Resources::LoadAny(path, typeid(Sprite));
  auto s = AsSprite(asset);
  // A null asset has no type to name, so this message covers just the wrong-type case.
  if (asset && !s) Log::Error("Resources: '{}' is a {}, not a Sprite", path, asset->TypeName());
  return s;
}

std::vector<std::shared_ptr<Sprite>> Sprite::LoadAll(const std::string& folder) {
  std::vector<std::shared_ptr<Sprite>> out;
  for (auto& a : Resources::LoadAllAny(folder, typeid(Sprite)))
    if (auto s = AsSprite(a)) out.push_back(std::move(s));
  return out;
}

Vector4 Sprite::rect() const {
  // Both width and height must be positive. A rect of {0, 64, 128, 0} falls back to the whole
  // texture, and its x and y are dropped too.
  if (m_Rect.z > 0 && m_Rect.w > 0) return m_Rect;
  // A 1 x 1 rect keeps the divisions in uvRect away from zero when there is no texture.
  if (!m_Texture) return Vector4(0, 0, 1, 1);
  return Vector4(0, 0, m_Texture->width(), m_Texture->height());
}

Vector2 Sprite::size() const {
  Vector4 r = rect();
  return Vector2(r.z, r.w) / pixelsPerUnit();
}

// On a 256 x 256 texture the rect {0, 64, 128, 64} gives (0, 0.25, 0.5, 0.5).
Vector4 Sprite::uvRect() const {
  Vector4 r = rect();
  float w = m_Texture ? static_cast<float>(m_Texture->width()) : r.z;
  float h = m_Texture ? static_cast<float>(m_Texture->height()) : r.w;
  return Vector4(r.x / w, r.y / h, (r.x + r.z) / w, (r.y + r.w) / h);
}

// On failure `out` keeps its old value; JSON null counts as success and clears it.
bool FieldReader<std::shared_ptr<Sprite>>::Read(std::shared_ptr<Sprite>& out, const Json& j, ReadContext& ctx,
                                                const std::string& ptr) {
  if (j.is_null()) return out.reset(), true;
  if (j.is_string()) {
    auto s = AsSprite(std::dynamic_pointer_cast<Asset>(Detail::LoadResource(j.get<std::string>(), typeid(Sprite))));
    if (!s) {
      ctx.Error(ptr, "no sprite or picture at '" + j.get<std::string>() + "'");
      return false;
    }
    out = std::move(s);
    return true;
  }
  auto made = Detail::ReadPolymorphic(j, typeid(Sprite), ctx, ptr);
  if (!made) return false;
  auto* typed = dynamic_cast<Sprite*>(made.get());
  if (!typed) return Detail::NotOfFieldType(ctx, ptr, *made);
  // Ownership is given up only after the cast has succeeded: before that, a failed read still
  // frees the object through `made`, and without the release it would be deleted twice.
  made.release();
  out = std::shared_ptr<Sprite>(typed);
  return true;
}

}  // namespace Engine
