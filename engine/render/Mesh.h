#pragma once
// A triangle mesh: positions, normals, texture coordinates, optional vertex colours and indices, with
// its local bounds. Primitive shapes are generated meshes (PrimitiveMesh.h); authored meshes are data
// assets with flat number arrays:
//
//   {"$type": "Mesh", "m_Positions": [x,y,z, ...], "m_Normals": [x,y,z, ...], "m_Uvs": [u,v, ...],
//    "m_Colors": [r,g,b,a, ...], "m_Indices": [0,1,2, ...]}
//
// Winding: a triangle (a, b, c) faces where cross(b - a, c - a) points (clockwise seen from the front
// in the engine's left-handed world). Missing normals are computed from the triangles, missing uvs are
// 0 and missing colours white. A mesh whose arrays do not fit together (counts, indices past the last
// vertex) is logged once with its file and field, and is not drawn.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/Asset.h"
#include "engine/physics/Bounds.h"
#include "engine/render/GpuResource.h"

namespace Engine {

class Mesh : public DataAsset {
  ENGINE_TYPE(Mesh)
 public:
  /// Vertices past this are refused (indices are 32-bit, but the game's meshes are small).
  static constexpr size_t kMaxVertices = 1u << 20;

  const std::vector<Vector3>& vertices() const { return m_Vertices; }
  const std::vector<Vector3>& normals() const;
  const std::vector<Vector2>& uv() const;
  const std::vector<Color>& colors() const;
  const std::vector<uint32_t>& triangles() const { return m_Triangles; }
  void SetVertices(std::vector<Vector3> v);
  void SetNormals(std::vector<Vector3> n);
  void SetUV(std::vector<Vector2> uv);
  void SetColors(std::vector<Color> c);
  void SetTriangles(std::vector<uint32_t> indices);
  /// Smooth normals from the triangles (area weighted), replacing the current ones.
  void RecalculateNormals();

  int vertexCount() const { return static_cast<int>(m_Vertices.size()); }
  int triangleCount() const { return static_cast<int>(m_Triangles.size() / 3); }
  /// Axis-aligned bounds of the vertices in the mesh's own space.
  const Bounds& bounds() const;
  /// Radius of the sphere around bounds().center that holds every vertex. [Units: local units]
  float boundingRadius() const;
  /// The arrays fit together and the mesh can be drawn (checked once per change; faults are logged).
  bool IsValid() const;

  uint64_t version() const { return m_Version; }
  Detail::GpuSlot& gpu() const { return m_Gpu; }

  // Data-file setters (flat arrays).
  void SetPositionsFlat(const std::vector<float>& v);
  void SetNormalsFlat(const std::vector<float>& v);
  void SetUvsFlat(const std::vector<float>& v);
  void SetColorsFlat(const std::vector<float>& v);
  void SetIndicesFlat(const std::vector<uint32_t>& v);

 private:
  void Changed();
  void Prepare() const;
  std::string Where(const char* field) const;

  std::vector<Vector3> m_Vertices;
  mutable std::vector<Vector3> m_Normals;
  mutable std::vector<Vector2> m_Uv;
  mutable std::vector<Color> m_Colors;
  std::vector<uint32_t> m_Triangles;
  // Flat arrays from a data file whose length was not a whole number of elements.
  std::vector<std::pair<const char*, const char*>> m_ReadFaults;  // field, what

  mutable bool m_Prepared = false;
  mutable bool m_Valid = false;
  mutable Bounds m_Bounds;
  mutable float m_Radius = 0;
  uint64_t m_Version = 1;
  mutable Detail::GpuSlot m_Gpu;
};

}  // namespace Engine
