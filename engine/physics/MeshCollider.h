#pragma once
// A static triangle-mesh collider (level geometry) from a vertex list and an index list given in data.
// Static only: on an object under a Rigidbody it is logged and left out of the world.
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

class btTriangleIndexVertexArray;

namespace Engine {

class MeshCollider : public Collider {
  ENGINE_TYPE(MeshCollider)
 public:
  MeshCollider();
  ~MeshCollider() override;

  /// In the object's local space. [Units: local units]
  std::vector<Vector3> m_Vertices;
  /// Three per triangle, each in [0, m_Vertices.size()).
  std::vector<int> m_Indices;

  /// Replaces the mesh and rebuilds the shape at once.
  void SetMesh(std::vector<Vector3> vertices, std::vector<int> indices);

  void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
  bool FieldsChanged() const override { return false; }
  void RememberFields() override {}
  bool StaticOnly() const override { return true; }

 private:
  // Bullet reads the triangles from these (scaled copies) for as long as the shape lives.
  mutable std::vector<float> m_ScaledVertices;
  mutable std::vector<int> m_BuiltIndices;
  mutable std::unique_ptr<btTriangleIndexVertexArray> m_MeshData;
};

}  // namespace Engine
