/*
 * Builds a static triangle-mesh shape from caller-supplied vertices and indices. BuildShape()
 * filters and scales them into member buffers, which the Bullet shape then reads in place and
 * AppendTriangles() reuses for export. Those buffers must stay unchanged for as long as the shape
 * lives.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/detail/BulletBridge.h"

namespace Engine {

MeshCollider::MeshCollider() = default;

MeshCollider::~MeshCollider() = default;

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
  m_Vertices = std::move(vertices);
  m_Indices = std::move(indices);
  // Forces the rebuild through the dirty flag, which covers mesh data that field comparison does
  // not.
  ShapeEdited();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vector3& scale) const {
  // The previous shape is gone before this runs (the world resets it first), so the buffers it read
  // can be replaced.
  m_MeshData.reset();
  m_ScaledVertices.clear();
  m_BuiltIndices.clear();
  // The empty mesh is the one null result here that logs no error.
  if (m_Vertices.empty() && m_Indices.empty()) return nullptr;  // no mesh yet: nothing to collide with
  const int vertexCount = static_cast<int>(m_Vertices.size());
  for (size_t i = 0; i < m_Vertices.size(); ++i) {
    const Vector3& v = m_Vertices[i];
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
      Log::Error("MeshCollider on '{}': m_Vertices[{}] is not a number", name(), i);
      return nullptr;
    }
  }
  if (m_Indices.size() % 3 != 0)
    Log::Error("MeshCollider on '{}': m_Indices has {} entries, not a multiple of 3; the last {} are ignored", name(),
               m_Indices.size(), m_Indices.size() % 3);
  int bad = 0;
  // The bound skips an incomplete last triple: with 7 indices, triangles start at 0 and 3, and the
  // last index is unused.
  for (size_t t = 0; t + 2 < m_Indices.size(); t += 3) {
    int a = m_Indices[t], b = m_Indices[t + 1], c = m_Indices[t + 2];
    if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount) {
      // Only the first bad triangle is logged, so a broken mesh does not flood the log.
      if (bad++ == 0)
        Log::Error("MeshCollider on '{}': triangle {} ({}, {}, {}) indexes outside the {} vertices; such triangles "
                   "are left out",
                   name(), t / 3, a, b, c, vertexCount);
      continue;
    }
    m_BuiltIndices.insert(m_BuiltIndices.end(), {a, b, c});
  }
  if (m_BuiltIndices.empty()) {
    Log::Error("MeshCollider on '{}': no valid triangles", name());
    return nullptr;
  }
  m_ScaledVertices.reserve(m_Vertices.size() * 3);
  for (const Vector3& v : m_Vertices) {
    Vector3 s = v * scale;
    m_ScaledVertices.insert(m_ScaledVertices.end(), {s.x, s.y, s.z});
  }
  // Bullet keeps these pointers instead of copying, so both vectors are filled completely first; a
  // later reallocation would leave the shape reading freed memory.
  m_MeshData = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(m_BuiltIndices.size() / 3), m_BuiltIndices.data(), static_cast<int>(3 * sizeof(int)),
      vertexCount, m_ScaledVertices.data(), static_cast<int>(3 * sizeof(float)));
  return std::make_unique<btBvhTriangleMeshShape>(m_MeshData.get(), true, true);
}

void MeshCollider::AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
  // Besides checking for a shape, this call brings the scaled buffers read below up to date.
  if (!CurrentShape()) return;
  Vector3 p;
  Quaternion q;
  ShapePose(p, q);
  const int base = static_cast<int>(vertices.size());
  // Scale is already in these vertices, so only rotation and translation are applied. Vertices
  // that no kept triangle uses are appended too, which keeps the indices matching.
  for (size_t i = 0; i + 2 < m_ScaledVertices.size(); i += 3)
    vertices.push_back(p + q * Vector3(m_ScaledVertices[i], m_ScaledVertices[i + 1], m_ScaledVertices[i + 2]));
  for (int i : m_BuiltIndices) indices.push_back(base + i);
}

}  // namespace Engine
