/*
 * Draws a character as rigid meshes hung on bones, with no vertex blending. PartMatrix is the
 * common gate: Collect, ComputeBounds and GetWorldSphere ask it whether a part can be drawn and
 * where, so drawing and part-based bounds agree on what is skipped. Poses are worked out afresh on
 * each call, so they follow the bones without a cached matrix.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"

namespace Engine {

const std::shared_ptr<Mesh>& SkinnedMeshPart::mesh() const { return m_Mesh ? m_Mesh : PrimitiveMesh::Get(m_Primitive); }

const Mesh* SkinnedMeshRenderer::sharedMesh() const { return m_Parts.empty() ? nullptr : m_Parts.front().mesh().get(); }

bool SkinnedMeshRenderer::PartMatrix(const SkinnedMeshPart& part, Matrix4x4& out) const {
  const Mesh* m = part.mesh().get();
  if (!m || !m->IsValid() || m->triangleCount() == 0) return false;
  const Transform* bone = transform();
  // Any negative index, not just -1, follows the renderer's own transform.
  if (part.m_Bone >= 0) {
    if (part.m_Bone >= static_cast<int>(m_Bones.size())) {
      if (!m_ReportedBadBone)
        Log::Error("SkinnedMeshRenderer on '{}': a part follows bone {}, but there are {} bones", name(), part.m_Bone,
                   m_Bones.size());
      // One flag serves the whole renderer: after the first bad index, later ones stay silent,
      // whichever part has them.
      m_ReportedBadBone = true;
      return false;
    }
    bone = m_Bones[static_cast<size_t>(part.m_Bone)].Get();
    if (!bone) return false;  // destroyed with its limb
  }
  // Applied right to left: scale, rotation, offset, then the bone's pose. Unrotated, a vertex at x
  // = 1 with scale 0.3 and offset 2 lands at 2.3 in bone space.
  out = bone->localToWorldMatrix() * glm::translate(Matrix4x4(1.0f), part.m_Position) *
        glm::mat4_cast(part.m_Rotation) * glm::scale(Matrix4x4(1.0f), part.m_Scale);
  return true;
}

Bounds SkinnedMeshRenderer::ComputeBounds() const {
  if (m_LocalBounds.extents != Vector3(0)) {
    const Transform* root = m_RootBone ? m_RootBone.Get() : transform();
    return TransformBounds(m_LocalBounds, root->localToWorldMatrix());
  }
  bool any = false;
  Vector3 mn(0), mx(0);
  for (const SkinnedMeshPart& part : m_Parts) {
    Matrix4x4 model;
    if (!PartMatrix(part, model)) continue;
    Bounds b = TransformBounds(part.mesh()->bounds(), model);
    // The first box replaces the zeros; merging with them would stretch a box spanning 5..6 to
    // 0..6.
    mn = any ? glm::min(mn, b.min()) : b.min();
    mx = any ? glm::max(mx, b.max()) : b.max();
    any = true;
  }
  if (!any) return Bounds(transform()->position(), Vec3::zero);
  return Bounds::FromMinMax(mn, mx);
}

bool SkinnedMeshRenderer::GetWorldSphere(Vector3& centre, float& radius) const {
  bool drawable = false;
  for (const SkinnedMeshPart& part : m_Parts) {
    Matrix4x4 model;
    if (PartMatrix(part, model)) {
      drawable = true;
      break;
    }
  }
  // Needed because ComputeBounds returns a box even when no part can be drawn.
  if (!drawable) return false;
  Bounds b = ComputeBounds();
  centre = b.center;
  radius = glm::length(b.extents);
  return true;
}

void SkinnedMeshRenderer::Collect(const RenderView& view, std::vector<DrawItem>& out) {
  for (const SkinnedMeshPart& part : m_Parts) {
    Matrix4x4 model;
    if (!PartMatrix(part, model)) continue;
    DrawItem item = MakeItem(part.m_Material.get());
    item.mesh = part.mesh().get();
    item.model = model;
    out.push_back(item);
  }
}

}  // namespace Engine
