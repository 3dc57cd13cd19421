#pragma once
// Base of everything drawn in the 3D pass (MeshRenderer, SkinnedMeshRenderer, SpriteRenderer,
// TextMesh). A renderer takes part while it is enabled on an active object: it joins the render
// registry in OnEnable and leaves it in OnDisable, so the renderer visits only what can be drawn.
//
// Materials: sharedMaterial() is the asset as authored, shared with every renderer that names it.
// material() gives this renderer its own copy the first time it is called (and from then on the same
// copy), so a change to it (a colour, a scrolling texture offset) stays on this renderer.
// SetSharedMaterial puts a shared asset back.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"

namespace Engine {

class Camera;
class Material;
struct DrawItem;
struct RenderView;

class Renderer : public Component {
  ENGINE_TYPE(Renderer)
 public:
  std::shared_ptr<Material> m_Material;
  bool m_CastShadows = true;
  bool m_ReceiveShadows = true;
  /// Transparent surfaces draw by sorting layer (SortingLayer.h), then order, then back to front.
  std::string m_SortingLayerName = "Default";
  int m_SortingOrder = 0;

  ~Renderer() override;

  /// The material as authored (may be shared with other renderers); null draws with the default.
  const std::shared_ptr<Material>& sharedMaterial() const { return m_Material; }
  void SetSharedMaterial(std::shared_ptr<Material> m);
  /// This renderer's own material: on first use a copy of the shared one replaces it here. Null when
  /// there is no material at all.
  const std::shared_ptr<Material>& material();
  /// Makes `m` this renderer's own material (no copy is made of it).
  void SetMaterial(std::shared_ptr<Material> m);
  /// Whether material() has made (or SetMaterial given) this renderer its own material.
  bool hasMaterialInstance() const { return m_OwnsMaterial; }

  bool castShadows() const { return m_CastShadows; }
  void SetCastShadows(bool v) { m_CastShadows = v; }
  bool receiveShadows() const { return m_ReceiveShadows; }
  void SetReceiveShadows(bool v) { m_ReceiveShadows = v; }
  const std::string& sortingLayerName() const { return m_SortingLayerName; }
  void SetSortingLayerName(std::string n) { m_SortingLayerName = std::move(n); }
  int sortingOrder() const { return m_SortingOrder; }
  void SetSortingOrder(int o) { m_SortingOrder = o; }

  /// World-space box around what is drawn (empty at the object's position when nothing is).
  Bounds bounds() const;
  /// Whether any camera drew it in the last rendered frame.
  bool isVisible() const { return m_VisibleFrame >= 0 && m_VisibleFrame == s_RenderedFrame; }

  /// World bounding sphere of what is drawn; false when there is nothing to draw.
  virtual bool GetWorldSphere(Vector3& centre, float& radius) const = 0;
  /// Adds this renderer's draws for one view (after it passed culling).
  virtual void Collect(const RenderView& view, std::vector<DrawItem>& out) = 0;

  void OnEnable() override;
  void OnDisable() override;

  /// Enabled renderers on active objects (any order: O(1) to add and remove).
  static const std::vector<Renderer*>& all();

 protected:
  /// Common fields of a draw of this renderer with `material` (null: the renderer's material).
  DrawItem MakeItem(const Material* material) const;
  /// Virtual box for bounds(): the world corners of what is drawn.
  virtual Bounds ComputeBounds() const;

 private:
  friend class RenderQueue;
  void Unlist();
  int m_ListIndex = -1;
  bool m_OwnsMaterial = false;
  int m_VisibleFrame = -1;
  static inline int s_RenderedFrame = 0;
};

}  // namespace Engine
