/*
 * Holds the process-wide table of area names and costs, and answers position and path queries by
 * asking each loaded navmesh in turn. The area functions share one table, whose version number
 * tells readers of the costs when to fetch them again. The queries need a NavigationSystem
 * instance; without one they return false with the result reset. No locking is done here.
 */
#include "engine/navigation/NavMesh.h"

#include <array>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavigationSystem.h"

namespace Engine {
namespace {

struct AreaTable {
  std::array<std::string, NavMesh::kMaxAreas> names;
  std::array<float, NavMesh::kMaxAreas> costs;
  unsigned version = 1;
  AreaTable() { Reset(); }
  void Reset() {
    names = {"Walkable", "Not Walkable", "Jump", "", "", "", "", ""};
    costs.fill(1.0f);
    costs[NavMesh::kJump] = 2.0f;
    // Counts up on a reset as well, rather than returning to 1, so a reader holding an older
    // version still notices the change.
    ++version;
  }
};

// Built on first use, so the table is ready even for a caller that runs during static
// initialisation.
AreaTable& Areas() {
  static AreaTable t;
  return t;
}

}  // namespace

float NavMeshPath::Length() const {
  float len = 0;
  // Starting at 1 makes a path of no corners or a single corner measure 0.
  for (size_t i = 1; i < corners.size(); ++i) len += glm::distance(corners[i - 1], corners[i]);
  return len;
}

int NavMesh::GetAreaFromName(std::string_view name) {
  // Unnamed areas store an empty string, so without this test an empty name would find the first
  // free area.
  if (name.empty()) return -1;
  const auto& names = Areas().names;
  for (int i = 0; i < kMaxAreas; ++i)
    if (names[i] == name) return i;
  return -1;
}

const std::string& NavMesh::GetAreaName(int area) {
  static const std::string kNone;
  return area >= 0 && area < kMaxAreas ? Areas().names[area] : kNone;
}

bool NavMesh::SetAreaName(int area, std::string name) {
  if (area <= kJump || area >= kMaxAreas) {
    Log::Error("NavMesh::SetAreaName: area {} cannot be named (free areas are 3..{})", area, kMaxAreas - 1);
    return false;
  }
  // Giving an area the name it already has is allowed, and an empty name clears it.
  if (!name.empty() && GetAreaFromName(name) >= 0 && GetAreaFromName(name) != area) {
    Log::Error("NavMesh::SetAreaName: the name '{}' is already area {}", name, GetAreaFromName(name));
    return false;
  }
  Areas().names[area] = std::move(name);
  return true;
}

void NavMesh::SetAreaCost(int area, float cost) {
  if (area < 0 || area >= kMaxAreas) {
    Log::Error("NavMesh::SetAreaCost: no area {} (areas are 0..{})", area, kMaxAreas - 1);
    return;
  }
  // The finite test is needed because NaN < 1 is false and would slip through. A cost of 0.5, NaN
  // or infinity is stored as 1.
  if (!std::isfinite(cost) || cost < 1.0f) {
    Log::Error("NavMesh::SetAreaCost: cost {} of area '{}' is below 1; using 1", cost, Areas().names[area]);
    cost = 1.0f;
  }
  auto& t = Areas();
  // An unchanged cost leaves the version alone, sparing readers a needless refresh.
  if (t.costs[area] == cost) return;
  t.costs[area] = cost;
  ++t.version;
}

float NavMesh::GetAreaCost(int area) { return area >= 0 && area < kMaxAreas ? Areas().costs[area] : 1.0f; }

void NavMesh::ResetAreas() { Areas().Reset(); }

unsigned NavMesh::AreaCostVersion() { return Areas().version; }

bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) {
  hit = NavMeshHit{};
  NavigationSystem* nav = NavigationSystem::Instance();
  if (!nav) return false;
  bool found = false;
  for (NavMeshData* data : nav->NavMeshes()) {
    NavMeshHit h;
    // Keeps the nearest hit over all navmeshes: with hits at 1.5 m and then 0.8 m the second wins,
    // and on a tie the earlier one stays.
    if (data->SamplePosition(sourcePosition, h, maxDistance, areaMask) && (!found || h.distance < hit.distance)) {
      hit = h;
      found = true;
    }
  }
  return found;
}

bool NavMesh::CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask,
                            NavMeshPath& path) {
  path.ClearCorners();
  NavigationSystem* nav = NavigationSystem::Instance();
  if (!nav) return false;
  // The first navmesh to report a path ends the search; results from different navmeshes are not
  // compared.
  for (NavMeshData* data : nav->NavMeshes())
    if (data->CalculatePath(sourcePosition, targetPosition, areaMask, path)) return true;
  return false;
}

}  // namespace Engine
