#pragma once
// One built navmesh: a single Detour tile with its query object, the off-mesh links it was built
// with, and the build values and input hash it came from. Made by Build (Recast) or by reading a
// bake (NavMeshBake.h); NavigationSystem keeps one per map scene.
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

namespace Engine {

class NavMeshData {
 public:
  /// A link of the mesh and its run-time state.
  struct Link {
    NavMeshLinkSource source;
    uint32_t polyRef = 0;    ///< Detour off-mesh connection polygon; 0 if Detour did not keep it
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
  /// Wraps tile data made by BuildNavMeshTile (or read from a bake; see NavMeshBake.h). The links of
  /// `input` are attached by index. Null (logged) if the data is not a valid Detour tile.
  static std::unique_ptr<NavMeshData> FromTileData(std::vector<uint8_t> tileData, const NavMeshBuildInput& input,
                                                   const NavMeshBuildParams& params, uint64_t inputHash,
                                                   std::string name);

  const std::string& name() const { return m_Name; }
  uint64_t inputHash() const { return m_InputHash; }
  const NavMeshBuildParams& params() const { return m_Params; }
  /// The tile exactly as built (before any run-time flag change): what a bake stores.
  const std::vector<uint8_t>& tileData() const { return m_TileData; }
  int polygonCount() const;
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

  dtNavMesh* navMesh() const { return m_NavMesh; }
  dtNavMeshQuery* query() const { return m_Query; }

 private:
  NavMeshData() = default;
  void ApplyLinkFlags(int index);

  std::string m_Name;
  uint64_t m_InputHash = 0;
  NavMeshBuildParams m_Params;
  std::vector<uint8_t> m_TileData;
  std::vector<Link> m_Links;
  std::vector<int> m_LinkOfPoly;  // by polygon index in the tile; -1 for plain polygons
  Vector3 m_QueryExtents{1, 2, 1};
  uint16_t m_MarksInUse = 0;
  dtNavMesh* m_NavMesh = nullptr;
  dtNavMeshQuery* m_Query = nullptr;
};

}  // namespace Engine
