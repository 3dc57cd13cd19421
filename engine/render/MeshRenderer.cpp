/*
 * Finds the mesh to draw and turns it into world bounds and one draw item. ComputeBounds(),
 * GetWorldSphere() and Collect() each ask mesh() first, so a missing or broken mesh is detected in
 * one place.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderQueue.h"

namespace Engine {

void MeshWorldSphere(const Mesh& mesh, const Matrix4x4& model, Vector3& centre, float& radius) {
  centre = Vector3(model * Vector4(mesh.bounds().center, 1));
  // The matrix columns are the scaled axes, and the longest sets the radius: scales 1, 2 and 3
  // turn a radius of 0.5 into 1.5.
  float scale = std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
  radius = mesh.boundingRadius() * scale;
}

Bounds TransformBounds(const Bounds& local, const Matrix4x4& model) {
  // The box's centre moves with the matrix; its half-size is the sum of the scaled axes' reach.
  Vector3 c(model * Vector4(local.center, 1));
  Vector3 e(0);
  // Absolute values keep the reaches from cancelling: a unit cube turned 45 degrees about y
  // reaches about 0.71 along x, 0.354 from each of two axes.
  for (int axis = 0; axis < 3; ++axis) e += glm::abs(Vector3(model[axis])) * local.extents[axis];
  Bounds b;
  b.center = c;
  b.extents = e;
  return b;
}

Bounds MeshRenderer::ComputeBounds() const {
  const Mesh* m = mesh();
  // Without a mesh the box is a point at the object's position.
  if (!m) return Bounds(transform()->position(), Vec3::zero);
  return TransformBounds(m->bounds(), transform()->localToWorldMatrix());
}

const Mesh* MeshRenderer::mesh() const {
  // The filter may be added after the renderer: look again while there is none.
  if (!m_Filter) m_Filter = GetComponent<MeshFilter>();
  if (!m_Filter) return nullptr;
  const Mesh* m = m_Filter->sharedMesh().get();
  return m && m->IsValid() && m->triangleCount() > 0 ? m : nullptr;
}

bool MeshRenderer::GetWorldSphere(Vector3& centre, float& radius) const {
  const Mesh* m = mesh();
  if (!m) return false;
  MeshWorldSphere(*m, transform()->localToWorldMatrix(), centre, radius);
  return true;
}

void MeshRenderer::Collect(const RenderView& view, std::vector<DrawItem>& out) {
  const Mesh* m = mesh();
  if (!m) return;
  DrawItem item = MakeItem(nullptr);
  item.mesh = m;
  item.model = transform()->localToWorldMatrix();
  out.push_back(item);
}

}  // namespace Engine
