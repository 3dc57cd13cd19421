#pragma once
// One built navmesh: a tiled Detour navmesh kept by a DetourTileCache (the heightfield layers of every
// tile, from which the tiles are rebuilt when obstacles are carved), its query object, the off-mesh
// links it was built with, and the build values and input hash it came from. Made by Build (Recast)
// or by reading a bake (NavMeshBake.h); NavigationSystem keeps one per map scene.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuilder.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;
class dtTileCache;
struct dtNavMeshParams;

namespace Engine {

/// An obstacle carved out of a navmesh, in world space (what a NavMeshObstacle occupies): a box
/// turned about the vertical axis, or an upright cylinder. The navmesh keeps agents one agent radius
/// away from it, as from walls.
struct NavMeshCarveShape {
  bool box = true;
  Vector3 center{0, 0, 0};
  Vector3 halfExtents{0.5f, 0.5f, 0.5f};  ///< box
  float yaw = 0.0f;                       ///< box: turn about +Y (the engine's) [Units: radians]
  float radius = 0.5f;                    ///< cylinder [Units: m]
  float height = 2.0f;                    ///< cylinder, centred on `center` [Units: m]
};

class NavMeshData {
 public:
  /// A link of the mesh and its run-time state.
  struct Link {
    NavMeshLinkSource source;
    uint32_t polyRef = 0;    ///< Detour off-mesh connection polygon; 0 if Detour did not keep it
    std::vector<uint32_t> polyRefs;  ///< every copy (a start between two floors' layers is in both)
    bool connected = false;  ///< both ends attached to polygons
    bool open = true;        ///< activated (for everyone)
    uint16_t markBit = 0;    ///< set while some agents exclude this link
    int markUsers = 0;
  };

  ~NavMeshData();
  NavMeshData(const NavMeshData&) = delete;
  NavMeshData& operator=(const NavMeshData&) = delete;

  /// Builds with Recast. Null (logged at error level) if the input has nothing walkable.
  static std::unique_ptr<NavMeshData> Build(const NavMeshBuildInput& input, const NavMeshBuildParams& params,
                                            std::string name);
  /// Makes the tile cache from layers made by BuildNavMeshTileLayers and the navmesh from its Detour
  /// tiles: those of `layers.tiles` as they are (read from a bake; see NavMeshBake.h), or, when it has
  /// none, tiles built from the layers once (and kept in tileLayers()). The links of `input` are
  /// attached by index. Null (logged) if the layers or tiles are not valid for `params`.
  static std::unique_ptr<NavMeshData> FromTileLayers(NavMeshTileLayers layers, const NavMeshBuildInput& input,
                                                     const NavMeshBuildParams& params, uint64_t inputHash,
                                                     std::string name);

  const std::string& name() const { return m_Name; }
  uint64_t inputHash() const { return m_InputHash; }
  const NavMeshBuildParams& params() const { return m_Params; }
  /// The layers and tiles exactly as built (before any obstacle or run-time flag change): what a bake
  /// stores.
  const NavMeshTileLayers& tileLayers() const { return m_Layers; }
  /// Polygons over every Detour tile (off-mesh connections included).
  int polygonCount() const;
  int tileCount() const;
  Vector3 boundsMin() const;
  Vector3 boundsMax() const;

  /// Half size of the box in which a point is mapped onto the mesh (paths, agents, destinations).
  Vector3 queryExtents() const { return m_QueryExtents; }

  bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask) const;
  bool CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path) const;
  /// Nearest polygon within `extents` passing `filter`; false if none (Detour may "succeed" with ref 0).
  bool FindNearest(const Vector3& p, const Vector3& extents, const dtQueryFilter& filter, uint32_t& ref,
                   Vector3& nearest) const;
  /// Straight-path length from `from` along `polys` to `to`. [Units: m]
  float StraightPathLength(const Vector3& from, const Vector3& to, const uint32_t* polys, int count) const;

  /// A filter for an area mask, with the current area costs, excluding polygons with `excludeFlags`.
  void MakeFilter(int areaMask, uint16_t excludeFlags, dtQueryFilter& filter) const;
  void ApplyAreaCosts(dtQueryFilter& filter) const;

  // Links.
  int linkCount() const { return static_cast<int>(m_Links.size()); }
  const Link& link(int index) const { return m_Links[index]; }
  /// Link index of an off-mesh connection polygon; -1 if the polygon is not one of ours.
  int LinkIndexOfPoly(uint32_t polyRef) const;
  int FindLink(const OffMeshLink* component) const;
  /// Link data for a crossing from `start` to `end` (already in the direction of travel).
  OffMeshLinkData LinkData(int index, const Vector3& start, const Vector3& end) const;
  /// Opens or closes a link for every agent.
  void SetLinkOpen(int index, bool open);
  /// A mark bit that a filter can exclude to close the link for some agents only; 0 (logged) when
  /// all mark bits are in use. Release once per acquire.
  uint16_t AcquireLinkMark(int index);
  void ReleaseLinkMark(int index);

  // Carved obstacles (DetourTileCache). Adding, moving and removing queue the change; the tiles it
  // touches are rebuilt by UpdateObstacles.
  /// Queues an obstacle; its id, or 0 (logged) when the tile cache has no room or the shape is bad.
  uint32_t AddObstacle(const NavMeshCarveShape& shape, const std::string& who);
  void RemoveObstacle(uint32_t id);
  /// Rebuilds the tiles of queued obstacle changes: at most `maxTileBuilds` tiles (0: until none is
  /// left). True when the navmesh is up to date with every obstacle.
  bool UpdateObstacles(int maxTileBuilds = 0);
  bool obstaclesUpToDate() const { return m_UpToDate; }
  int obstacleCount() const { return m_ObstacleCount; }
  /// Counts tile rebuilds; polygon refs taken before a change may no longer be valid.
  uint32_t tileVersion() const { return m_TileVersion; }

  dtNavMesh* navMesh() const { return m_NavMesh; }
  dtNavMeshQuery* query() const { return m_Query; }
  dtTileCache* tileCache() const;

 private:
  friend class NavMeshTileProcess;
  struct Carving;
  NavMeshData();
  void ApplyLinkFlags(int index);
  /// Flags of a link's polygon now (its area bit and mark, or none when closed).
  uint16_t LinkFlags(int index) const;
  /// Finds the links' polygons again (after tiles were built) and whether their ends attach.
  void RefreshLinks();
  /// Builds every tile from the layers (links snapped onto the mesh) into m_Layers.tiles and linkEnds.
  bool BuildTiles(const dtNavMeshParams& np, const NavMeshBuildInput& input);
  struct DetourFree {
    void operator()(unsigned char* p) const;
  };

  std::string m_Name;
  uint64_t m_InputHash = 0;
  NavMeshBuildParams m_Params;
  NavMeshTileLayers m_Layers;
  std::vector<Link> m_Links;
  Vector3 m_QueryExtents{1, 2, 1};
  uint16_t m_MarksInUse = 0;
  bool m_UpToDate = true;
  int m_ObstacleCount = 0;
  uint32_t m_TileVersion = 0;
  std::unique_ptr<Carving> m_Carving;  // declared before the navmesh: freed after it
  std::unique_ptr<unsigned char, DetourFree> m_TileBlock;  // the loaded tiles, which the navmesh reads in place
  dtNavMesh* m_NavMesh = nullptr;
  dtNavMeshQuery* m_Query = nullptr;
};

}  // namespace Engine
