#pragma once
// Draws the mesh of the MeshFilter on the same object with the renderer's material. Nothing is drawn
// while the object has no MeshFilter or its mesh is empty or broken.
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"

namespace Engine {

class Mesh;
class MeshFilter;

class MeshRenderer : public Renderer {
  ENGINE_TYPE(MeshRenderer)
 public:
  bool GetWorldSphere(Vector3& centre, float& radius) const override;
  void Collect(const RenderView& view, std::vector<DrawItem>& out) override;

  /// The mesh drawn now (null when none).
  const Mesh* mesh() const;

 protected:
  Bounds ComputeBounds() const override;

 private:
  mutable Ref<MeshFilter> m_Filter;
};

/// World box around a local box under a model matrix.
Bounds TransformBounds(const Bounds& local, const Matrix4x4& model);
/// World sphere of a mesh's bounds under a model matrix (the radius grows with the largest scale).
void MeshWorldSphere(const Mesh& mesh, const Matrix4x4& model, Vector3& centre, float& radius);

}  // namespace Engine
