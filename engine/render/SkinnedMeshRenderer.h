#pragma once
// Draws a jointed character: several part meshes, each following one bone transform (a forearm mesh on
// the forearm bone, a head on the head bone). There is no vertex skinning: the characters are rigid
// parts on an animated bone hierarchy, so a part is drawn at its bone's world pose times its own
// offset. Parts use the renderer's material unless they name their own.
//
//   {"$type": "SkinnedMeshRenderer", "m_Material": "Skins/Worker",
//    "m_Bones": [{"$ref": 11}, {"$ref": 12}], "m_RootBone": {"$ref": 10},
//    "m_LocalBounds": {"m_Center": [0, 0.9, 0], "m_Extents": [0.5, 1, 0.5]},
//    "m_Parts": [{"m_Bone": 0, "m_Primitive": "Capsule", "m_Scale": [0.3, 0.3, 0.3]},
//                {"m_Bone": 1, "m_Mesh": "Meshes/Head"}]}
//
// Culling uses m_LocalBounds around the root bone (or this object) when it has a size; otherwise the
// union of the parts' spheres, recomputed as the bones move.
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Bounds.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/Renderer.h"

namespace Engine {

class Mesh;
class Transform;

struct SkinnedMeshPart {
  std::shared_ptr<Mesh> m_Mesh;
  /// Drawn when m_Mesh is null.
  PrimitiveType m_Primitive = PrimitiveType::None;
  /// Index into the renderer's m_Bones; -1 follows the renderer's own transform.
  int m_Bone = -1;
  /// Pose of the part relative to its bone.
  Vector3 m_Position{0, 0, 0};
  Quaternion m_Rotation{1, 0, 0, 0};
  Vector3 m_Scale{1, 1, 1};
  /// Null: the renderer's material.
  std::shared_ptr<Material> m_Material;

  /// The part's mesh (the asset, else the built-in shape; null when neither).
  const std::shared_ptr<Mesh>& mesh() const;
};

class SkinnedMeshRenderer : public Renderer {
  ENGINE_TYPE(SkinnedMeshRenderer)
 public:
  std::vector<Ref<Transform>> m_Bones;
  Ref<Transform> m_RootBone;
  std::vector<SkinnedMeshPart> m_Parts;
  /// Box around the whole character in the root bone's space; zero size: computed from the parts.
  Bounds m_LocalBounds;

  const std::vector<Ref<Transform>>& bones() const { return m_Bones; }
  void SetBones(std::vector<Ref<Transform>> bones) { m_Bones = std::move(bones); }
  Transform* rootBone() const { return m_RootBone.Get(); }
  void SetRootBone(Transform* t) { m_RootBone = t; }
  const std::vector<SkinnedMeshPart>& parts() const { return m_Parts; }
  void AddPart(SkinnedMeshPart part) { m_Parts.push_back(std::move(part)); }
  void ClearParts() { m_Parts.clear(); }
  const Bounds& localBounds() const { return m_LocalBounds; }
  void SetLocalBounds(const Bounds& b) { m_LocalBounds = b; }
  /// The first part's mesh (null without parts).
  const Mesh* sharedMesh() const;

  /// World pose of a part: its bone's (or this object's) matrix times the part's offset. False when the
  /// part cannot be drawn (no mesh, a bone index past m_Bones or a destroyed bone).
  bool PartMatrix(const SkinnedMeshPart& part, Matrix4x4& out) const;

  bool GetWorldSphere(Vector3& centre, float& radius) const override;
  void Collect(const RenderView& view, std::vector<DrawItem>& out) override;

 protected:
  Bounds ComputeBounds() const override;

 private:
  mutable bool m_ReportedBadBone = false;
};

}  // namespace Engine
