#pragma once
// The Recast build of a tiled navmesh: world triangles in, the heightfield layers of every tile out
// (what DetourTileCache keeps, carves obstacles into and builds Detour tiles from). NavMeshData wraps
// them in a tile cache; the baker stores them. The input hash is what a baked file is matched against.
#include <cstdint>
#include <optional>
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
  /// When set, stands for the geometry in the input hash: a hash of what the triangles are made from
  /// (the colliders' kinds, shape fields and world poses; NavigationSystem::CollectInput). A bake is
  /// then matched without making the triangles, which only a build needs.
  std::optional<uint64_t> sourceHash;

  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
  /// Appends an axis-aligned box as 12 triangles (fixtures, tools).
  void AddBox(const Vector3& center, const Vector3& size, uint8_t area = 0);
  /// Appends a quad (two triangles) a-b-c-d, counter-clockwise seen from above.
  void AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, uint8_t area = 0);
};

/// Hash of the geometry (the triangles and their areas, or the source hash when the input has one),
/// link ends/direction/area and every build value (FNV-1a, 64 bits). Equal inputs give equal hashes on
/// every platform; any change of them changes it.
uint64_t ComputeNavMeshInputHash(const NavMeshBuildInput& input, const NavMeshBuildParams& params);

/// The stored part of a navmesh: the grid of tiles, the heightfield layers Recast made for them (what
/// the tile cache rebuilds carved tiles from) and, once NavMeshData has built them, the Detour tiles of
/// the uncarved mesh with the link ends as attached (what a load adds without rebuilding anything).
/// The rest of the tile cache's parameters follows from the build values (see NavMeshData).
struct NavMeshTileLayers {
  Vector3 origin{0, 0, 0};  ///< corner of tile (0, 0), at the bottom of the input's bounds
  int tileSize = 0;         ///< cells a side (the setting, unless its border did not fit a layer)
  int tilesX = 0, tilesZ = 0;
  /// One DetourTileCache layer each (dtTileCacheLayerHeader, then the layer's grids as our
  /// compressor stores them), in tile order.
  std::vector<std::vector<uint8_t>> layers;
  /// Built Detour tiles (dtCreateNavMeshData's bytes, every link open), in tile order; empty until built.
  std::vector<std::vector<uint8_t>> tiles;
  /// Start and end of each link snapped onto the mesh (two per link), as the tiles were built with.
  std::vector<Vector3> linkEnds;
};

/// Runs the Recast pipeline tile by tile (params.tileSize cells a side) and stores each tile's
/// heightfield layers. Returns false (logged at error level, naming `where`) on empty or malformed
/// input, when the input has nothing walkable or when Recast fails; `out` is then empty.
bool BuildNavMeshTileLayers(const NavMeshBuildInput& input, const NavMeshBuildParams& params, const std::string& where,
                            NavMeshTileLayers& out);

/// Grid border around each tile: Recast sees this many cells of the neighbours so tiles join cleanly.
int TileBorderCells(const NavMeshBuildParams& params);

}  // namespace Engine
