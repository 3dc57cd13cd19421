/*
 * Keeps the list of enabled renderers that RenderQueue walks, decides when a material is copied,
 * and fills in the draw fields common to all renderers. Each renderer remembers its own slot in
 * the list, which makes joining and leaving constant time.
 */
#include "engine/render/Renderer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SortingLayer.h"

namespace Engine {
namespace {

std::vector<Renderer*>& Registry() {
  static std::vector<Renderer*> list;
  return list;
}

}  // namespace

// Covers a renderer destroyed while still listed, which would leave a dangling pointer; after
// OnDisable it does nothing.
Renderer::~Renderer() { Unlist(); }

const std::vector<Renderer*>& Renderer::all() { return Registry(); }

void Renderer::OnEnable() {
  if (m_ListIndex >= 0) return;
  m_ListIndex = static_cast<int>(Registry().size());
  Registry().push_back(this);
}

void Renderer::OnDisable() { Unlist(); }

// Moves the last entry into the freed slot: removing A from [A, B, C] leaves [C, B], with C's
// index now 0. The own index is cleared last because this renderer may itself be the last entry.
void Renderer::Unlist() {
  if (m_ListIndex < 0) return;
  auto& list = Registry();
  Renderer* last = list.back();
  list[m_ListIndex] = last;
  last->m_ListIndex = m_ListIndex;
  list.pop_back();
  m_ListIndex = -1;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  m_Material = std::move(m);
  m_OwnsMaterial = false;
}

const std::shared_ptr<Material>& Renderer::material() {
  if (m_Material && !m_OwnsMaterial) {
    m_Material = m_Material->Clone();
    m_OwnsMaterial = true;
  }
  return m_Material;
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
  m_Material = std::move(m);
  m_OwnsMaterial = m_Material != nullptr;
}

DrawItem Renderer::MakeItem(const Material* mat) const {
  DrawItem item;
  item.material = mat ? mat : (m_Material ? m_Material.get() : Material::defaultMaterial().get());
  item.transparent = item.material->isTransparent();
  item.castShadows = m_CastShadows;
  item.receiveShadows = m_ReceiveShadows;
  item.sortingLayer = SortingLayer::GetLayerValueFromName(m_SortingLayerName);
  item.sortingOrder = m_SortingOrder;
  item.renderer = this;
  return item;
}

Bounds Renderer::ComputeBounds() const {
  Vector3 c;
  float r;
  // With nothing to draw the box has zero size; otherwise Bounds takes full sizes, hence twice the
  // radius.
  if (!GetWorldSphere(c, r)) return Bounds(transform()->position(), Vec3::zero);
  return Bounds(c, Vector3(2 * r));
}

Bounds Renderer::bounds() const { return ComputeBounds(); }

}  // namespace Engine
