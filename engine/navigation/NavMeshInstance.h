#pragma once
// Private to engine/navigation: one navmesh in the NavigationSystem with its crowd, its agents and
// the crowd's query-filter slots.
#include <DetourCrowd.h>

#include <memory>
#include <vector>

#include "engine/navigation/NavMeshData.h"

namespace Engine {

class NavMeshAgent;
class Scene;

struct NavMeshInstance {
  std::unique_ptr<NavMeshData> data;
  Scene* owner = nullptr;
  dtCrowd* crowd = nullptr;
  int capacity = 0;
  float maxAgentRadius = 1.0f;
  std::vector<NavMeshAgent*> agents;  // in the order they joined
  unsigned costVersion = 0;
  // DetourCrowd has 16 filter slots; agents share one per (area mask, excluded links) pair.
  struct FilterSlot {
    uint16_t include = 0;
    uint16_t exclude = 0;
    int users = 0;
  };
  FilterSlot filters[DT_CROWD_MAX_QUERY_FILTER_TYPE];
  // Link ends (as attached to the mesh) for the checks of agents whose path is still being found.
  std::vector<Vector3> linkEnds;

  ~NavMeshInstance();
  bool InitCrowd(int capacity);
  /// A filter slot for the flags (slot 0, all areas, when none is free: logged).
  int AcquireFilter(uint16_t include, uint16_t exclude);
  void ReleaseFilter(int slot);
  void ApplyCosts();
};

}  // namespace Engine
