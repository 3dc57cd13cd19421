#pragma once
// NavMesh: the queries game code asks of the loaded navmeshes (sample a position, calculate a path)
// and the named areas with their traversal costs.
//
//   NavMeshHit hit;
//   if (NavMesh::SamplePosition(clickPoint, hit, 2.0f, NavMesh::AllAreas)) target = hit.position;
//   NavMeshPath path;
//   NavMesh::CalculatePath(from, to, NavMesh::AllAreas & ~(1 << NavMesh::GetAreaFromName("Jump")), path);
//
// Areas: index 0 "Walkable", 1 "Not Walkable", 2 "Jump" (indices 3..7 are free for the game). An area
// mask has bit i set for area i. See docs/navigation.md for how areas become Detour polygon flags.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/navigation/OffMeshLink.h"

namespace Engine {

/// Result of NavMesh::SamplePosition (and of the closest-point queries).
struct NavMeshHit {
  bool hit = false;
  Vector3 position{0, 0, 0};  ///< the point on the navmesh
  Vector3 normal{0, 1, 0};    ///< up: navmesh polygons carry no surface normal
  float distance = Mathf::Infinity;  ///< from the queried point to `position` [Units: m]
  int mask = 0;               ///< area mask of the polygon hit (1 << its area)
};

enum class NavMeshPathStatus {
  PathComplete,  ///< reaches the target
  PathPartial,   ///< ends at the reachable point closest to the target
  PathInvalid,   ///< no path (start or target not on the navmesh)
};

/// A calculated path: its corners (the straight path through the polygons) and which corners start an
/// off-mesh link. Corner i with a link is the link's start; corner i + 1 is its end.
class NavMeshPath {
 public:
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  std::vector<Vector3> corners;
  /// One entry per corner; valid only where the corner starts an off-mesh link.
  std::vector<OffMeshLinkData> cornerLinks;

  void ClearCorners() {
    corners.clear();
    cornerLinks.clear();
    status = NavMeshPathStatus::PathInvalid;
  }
  bool IsOffMeshLinkStart(int corner) const {
    return corner >= 0 && corner < static_cast<int>(cornerLinks.size()) && cornerLinks[corner].valid;
  }
  /// Length along the corners. [Units: m]
  float Length() const;
};

class NavMesh {
 public:
  static constexpr int AllAreas = -1;
  /// Areas that can be named and costed; each has one polygon flag bit (docs/navigation.md).
  static constexpr int kMaxAreas = 8;
  static constexpr int kWalkable = 0, kNotWalkable = 1, kJump = 2;

  /// Area index of a name ("Walkable", "Not Walkable", "Jump", or one set by SetAreaName); -1 if unknown.
  static int GetAreaFromName(std::string_view name);
  /// Name of an area index ("" for an unnamed or invalid index).
  static const std::string& GetAreaName(int area);
  /// Names a free area (3..7) so data and code can find it by name. The three built-in names are fixed.
  static bool SetAreaName(int area, std::string name);

  /// Cost multiplier of walking through an area: paths prefer cheap areas. [Limit: >= 1]
  static void SetAreaCost(int area, float cost);
  static float GetAreaCost(int area);
  /// Back to the defaults (Walkable 1, Not Walkable 1, Jump 2, others 1); names 3..7 cleared. Tests.
  static void ResetAreas();
  /// Increases whenever a cost changes (crowds re-read their filters).
  static unsigned AreaCostVersion();

  /// Nearest point on a loaded navmesh within `maxDistance` of `sourcePosition`, on an area in
  /// `areaMask`. False (hit.hit false) when there is none.
  static bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask);
  /// Path between two points over the areas in `areaMask`. True for a complete or partial path.
  static bool CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask,
                            NavMeshPath& path);
};

}  // namespace Engine
