/*
 * Turns the listed renderers into sorted draw lists for one view. Build() clears the last result,
 * drops renderers by layer, shadow setting and frustum, collects the items of the rest and sorts
 * them. BeginFrame() must come before a frame's builds, which stamp visible renderers with its
 * frame number. A shadow pass takes the same path but fills the opaque list alone.
 */
#include "engine/render/RenderQueue.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace Engine {

RenderView RenderView::FromCamera(const Camera& camera, float aspect) {
  RenderView v;
  v.view = camera.worldToCameraMatrix();
  v.projection = camera.ProjectionMatrix(aspect);
  // View is applied first, then projection; the frustum is taken from this product and so is in
  // world space.
  v.viewProjection = v.projection * v.view;
  v.frustum = Frustum::FromMatrix(v.viewProjection);
  const Transform* t = camera.transform();
  v.position = t->position();
  v.rotation = t->rotation();
  v.forward = t->forward();
  v.cullingMask = camera.cullingMask();
  return v;
}

void RenderQueue::BeginFrame() {
  ++Renderer::s_RenderedFrame;
  Transform::BeginRenderedFrame();  // the same frame as seen from the core layer (animator culling)
}

void RenderQueue::Clear() {
  m_Opaque.clear();
  m_Transparent.clear();
  m_Stats = {};
}

void RenderQueue::Build(const RenderView& view) {
  Clear();
  for (Renderer* r : Renderer::all()) {
    ++m_Stats.renderers;
    // Mask 5 has bits 0 and 2 set, so layers 0 and 2 pass and layer 1 is culled.
    if (((view.cullingMask >> r->gameObject()->layer()) & 1) == 0) {
      ++m_Stats.layerCulled;
      continue;
    }
    if (view.shadowPass && !r->castShadows()) continue;
    Vector3 centre;
    float radius;
    if (!r->GetWorldSphere(centre, radius)) continue;
    if (!view.frustum.IntersectsSphere(centre, radius)) {
      ++m_Stats.frustumCulled;
      continue;
    }
    ++m_Stats.drawn;
    // Casting a shadow does not count as being seen, so a shadow pass leaves these marks alone.
    if (!view.shadowPass) {
      r->m_VisibleFrame = Renderer::s_RenderedFrame;
      r->transform()->MarkRendered();
    }

    m_Scratch.clear();
    r->Collect(view, m_Scratch);
    const float depth = glm::dot(centre - view.position, view.forward);
    int64_t index = 0;
    for (DrawItem& item : m_Scratch) {
      if (!item.mesh || !item.material) continue;
      item.depth = depth;
      // Ranks items by renderer, then by collection order: the second item of renderer 3 gets 3 *
      // 1024 + 1 = 3073.
      item.order = r->GetInstanceID() * 1024 + index++;
      if (view.shadowPass) {
        if (item.castShadows && !item.transparent) m_Opaque.push_back(item);
      } else {
        (item.transparent ? m_Transparent : m_Opaque).push_back(item);
      }
    }
  }
  // Opaque: group by material (fewer state changes), front to back inside a group (early depth
  // rejection). Transparent: layers and orders first, then back to front so blending composes.
  std::sort(m_Opaque.begin(), m_Opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    int64_t ma = a.material->GetInstanceID(), mb = b.material->GetInstanceID();
    if (ma != mb) return ma < mb;
    if (a.depth != b.depth) return a.depth < b.depth;
    return a.order < b.order;
  });
  std::sort(m_Transparent.begin(), m_Transparent.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.depth != b.depth) return a.depth > b.depth;
    // std::sort is not stable, so items at equal depth need this to keep a fixed order between
    // frames.
    return a.order < b.order;
  });
}

}  // namespace Engine
