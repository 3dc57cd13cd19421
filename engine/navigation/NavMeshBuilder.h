#pragma once
// The Recast build of a solo navmesh: world triangles (and the off-mesh links) in, one Detour tile
// out. NavMeshData wraps the tile; the baker stores it. The input hash is what a baked file is
// matched against.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/OffMeshLink.h"

namespace Engine {

/// One off-mesh link as the build sees it.
struct NavMeshLinkSource {
  Vector3 start{0, 0, 0};
  Vector3 end{0, 0, 0};
  bool biDirectional = true;
  int area = 2;  ///< area index; "Not Walkable" or an index >= NavMesh::kMaxAreas makes it unusable
  OffMeshLinkKind kind = OffMeshLinkKind::Manual;
  bool activated = true;  ///< run-time state; not part of the input hash
  Ref<OffMeshLink> component;  ///< where it came from (null for dumps and tests)
  std::string name;  ///< for messages
};

/// Everything a navmesh is built from. Vertices are world positions; three indices per triangle.
struct NavMeshBuildInput {
  std::vector<Vector3> vertices;
  std::vector<int> indices;
  /// Optional, one per triangle: its area index (default Walkable). "Not Walkable" triangles block.
  std::vector<uint8_t> triangleAreas;
  std::vector<NavMeshLinkSource> links;

  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
  /// Appends an axis-aligned box as 12 triangles (fixtures, tools).
  void AddBox(const Vector3& center, const Vector3& size, uint8_t area = 0);
  /// Appends a quad (two triangles) a-b-c-d, counter-clockwise seen from above.
  void AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, uint8_t area = 0);
};

/// Hash of the geometry, areas, link ends/direction/area and every build value (FNV-1a, 64 bits).
/// Equal inputs give equal hashes on every platform; any change of them changes it.
uint64_t ComputeNavMeshInputHash(const NavMeshBuildInput& input, const NavMeshBuildParams& params);

/// Runs the Recast pipeline and makes Detour tile data. Returns false (logged at error level, naming
/// `where`) on empty or malformed input or when Recast fails; `tileData` is then empty.
bool BuildNavMeshTile(const NavMeshBuildInput& input, const NavMeshBuildParams& params, const std::string& where,
                      std::vector<uint8_t>& tileData);

}  // namespace Engine
