/*
 * Builds a quad or a nine-slice grid for a sprite and queues it as one draw item. Collect calls
 * GetMesh, which rebuilds the geometry only when the sprite or a value in its key has changed,
 * then adds the model matrix, texture and tint. Colour and facing are applied per draw and never
 * touch the mesh. GetWorldSphere works from the size and pivot alone, so it needs no mesh to be
 * built first.
 */
#include "engine/render/SpriteRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace Engine {

SpriteRenderer::SpriteRenderer() { m_CastShadows = false; }

// One material shared by the sprites and text labels that have none of their own; changing it
// changes them all.
const std::shared_ptr<Material>& SpriteRenderer::defaultSpriteMaterial() {
  static const std::shared_ptr<Material> m = [] {
    auto d = std::make_shared<Material>();
    d->SetName("Sprites-Default");
    d->m_RenderMode = Material::RenderMode::Transparent;
    d->m_Lit = false;
    d->m_DoubleSided = true;
    return d;
  }();
  return m;
}

Vector2 SpriteRenderer::size() const {
  if (m_DrawMode == DrawMode::Sliced) return m_Size;
  return m_Sprite ? m_Sprite->size() : Vector2(0);
}

// The returned pointer belongs to this renderer, and a later call may refill the same mesh with
// new geometry.
const Mesh* SpriteRenderer::GetMesh() {
  if (!m_Sprite) return nullptr;
  const Sprite& sp = *m_Sprite;
  const Vector4 rect = sp.rect(), border = sp.border();
  const Vector2 s = size();
  // The sprite's own values are in the key because its fields can be edited while its address
  // stays the same. The flips pack into one number: x adds 1 and y adds 2, so the four
  // combinations give 0 to 3.
  const std::array<float, 16> key{rect.x,   rect.y,   rect.z,   rect.w,   sp.pivot().x, sp.pivot().y,
                                  border.x, border.y, border.z, border.w, s.x,          s.y,
                                  sp.pixelsPerUnit(), float(m_FlipX) + 2.0f * m_FlipY, float(m_DrawMode),
                                  sp.texture() ? float(sp.texture()->width() * 8192 + sp.texture()->height()) : 0.0f};
  if (m_Mesh && m_BuiltSprite == &sp && key == m_BuiltKey) return m_Mesh.get();
  m_BuiltSprite = &sp;
  m_BuiltKey = key;

  const Vector4 uv = sp.uvRect();
  // The pivot lands on the local origin. With pivot (0.5, 0) and size 1.28 x 0.64, x runs from
  // -0.64 to 0.64 and y from 0 to 0.64.
  const float x0 = -sp.pivot().x * s.x, y0 = -sp.pivot().y * s.y;
  std::vector<float> xs{x0, x0 + s.x}, ys{y0, y0 + s.y}, us{uv.x, uv.z}, vs{uv.y, uv.w};
  if (m_DrawMode == DrawMode::Sliced && border != Vector4(0)) {
    const float ppu = sp.pixelsPerUnit();
    float l = border.x / ppu, b = border.y / ppu, r = border.z / ppu, t = border.w / ppu;
    // Borders wider than the size shrink together, keeping their proportion.
    if (l + r > s.x && l + r > 0) {
      // Borders of 1 and 3 on a width of 2 give k = 0.5, so they become 0.5 and 1.5 and the middle
      // column has no width. The texture coordinates below still span the full borders, so the
      // edges are squeezed, not cropped.
      float k = s.x / (l + r);
      l *= k;
      r *= k;
    }
    if (b + t > s.y && b + t > 0) {
      float k = s.y / (b + t);
      b *= k;
      t *= k;
    }
    const float tw = sp.texture() ? static_cast<float>(sp.texture()->width()) : rect.z;
    const float th = sp.texture() ? static_cast<float>(sp.texture()->height()) : rect.w;
    // Four cuts each way make 16 vertices and 9 cells. Positions are in local units, while the
    // texture cuts are border pixels over the texture's size, which is what keeps the borders
    // unstretched.
    xs = {x0, x0 + l, x0 + s.x - r, x0 + s.x};
    ys = {y0, y0 + b, y0 + s.y - t, y0 + s.y};
    us = {uv.x, uv.x + border.x / tw, uv.z - border.z / tw, uv.z};
    vs = {uv.y, uv.y + border.y / th, uv.w - border.w / th, uv.w};
  }
  // Flipping reverses texture coordinates alone, so the quad's position, pivot and winding stay as
  // they were.
  if (m_FlipX) std::reverse(us.begin(), us.end());
  if (m_FlipY) std::reverse(vs.begin(), vs.end());

  std::vector<Vector3> pos, nrm;
  std::vector<Vector2> tex;
  std::vector<uint32_t> tri;
  const uint32_t nx = static_cast<uint32_t>(xs.size());
  for (size_t j = 0; j < ys.size(); ++j)
    for (size_t i = 0; i < xs.size(); ++i) {
      pos.emplace_back(xs[i], ys[j], 0);
      nrm.push_back(Vec3::back);
      tex.emplace_back(us[i], vs[j]);
    }
  // Vertices lie row by row from the bottom. With nx = 4, cell i = 2, j = 1 has a = 6, right = 7,
  // up = 10 and upRight = 11.
  for (uint32_t j = 0; j + 1 < ys.size(); ++j)
    for (uint32_t i = 0; i + 1 < nx; ++i) {
      // Up then right, as the quad primitive: the front faces -z.
      uint32_t a = j * nx + i, up = a + nx, upRight = up + 1, right = a + 1;
      tri.insert(tri.end(), {a, up, upRight, a, upRight, right});
    }
  if (!m_Mesh) {
    m_Mesh = std::make_shared<Mesh>();
    m_Mesh->SetName("Sprite");
  }
  m_Mesh->SetVertices(std::move(pos));
  m_Mesh->SetNormals(std::move(nrm));
  m_Mesh->SetUV(std::move(tex));
  m_Mesh->SetTriangles(std::move(tri));
  return m_Mesh.get();
}

Matrix4x4 SpriteRenderer::ModelMatrix(const RenderView* view) const {
  if (!m_Billboard || !view) return transform()->localToWorldMatrix();
  // The camera's rotation takes the place of the transform's own; position and scale are kept.
  return glm::translate(Matrix4x4(1.0f), transform()->position()) * glm::mat4_cast(view->rotation) *
         glm::scale(Matrix4x4(1.0f), transform()->lossyScale());
}

bool SpriteRenderer::GetWorldSphere(Vector3& centre, float& radius) const {
  if (!m_Sprite) return false;
  const Vector2 s = size();
  // Offset from the pivot to the middle of the quad: pivot (0.5, 0) with height 0.64 gives (0,
  // 0.32).
  const Vector2 mid = (Vector2(0.5f) - m_Sprite->pivot()) * s;
  // Mirrored objects have negative scale, which must not shrink the radius or turn it negative.
  const Vector3 scale = glm::abs(transform()->lossyScale());
  const float maxScale = std::max({scale.x, scale.y, scale.z});
  if (m_Billboard) {
    // Any facing: a sphere around the position that holds the quad however it turns.
    centre = transform()->position();
    radius = (glm::length(mid) + glm::length(s) * 0.5f) * maxScale;
  } else {
    centre = transform()->TransformPoint(Vector3(mid, 0));
    radius = glm::length(s) * 0.5f * maxScale;
  }
  return true;
}

void SpriteRenderer::Collect(const RenderView& view, std::vector<DrawItem>& out) {
  const Mesh* mesh = GetMesh();
  if (!mesh || mesh->triangleCount() == 0) return;
  DrawItem item = MakeItem(m_Material ? m_Material.get() : defaultSpriteMaterial().get());
  item.mesh = mesh;
  item.model = ModelMatrix(&view);
  // GetMesh returned a mesh, so m_Sprite is set here. Without a texture, the white one leaves a
  // rectangle of plain tint.
  item.texture = m_Sprite->texture() ? m_Sprite->texture().get() : Texture2D::whiteTexture().get();
  item.tint = m_Color;
  // Set after MakeItem so that these hold whatever the material says.
  item.doubleSided = true;
  item.unlit = true;
  // A faded sprite blends even with an opaque material.
  item.transparent = item.transparent || m_Color.a < 1;
  out.push_back(item);
}

}  // namespace Engine
