#pragma once
// NavigationSystem: owns the navmeshes of the loaded map scenes and one DetourCrowd per navmesh, and
// runs the agents after Update each frame (AfterUpdate): their link handling and stopping, the crowd
// step, then their positions and rotations written to their objects.
//
// Map scenes: when a scene with a NavMeshSurface loads, its navmesh is loaded from the bake or built
// from the scene's static colliders and OffMeshLinks (BuildSceneNavMeshes); it goes when the scene
// unloads.
//
// Carving obstacles (NavMeshObstacle with m_Carve) are cut into the navmeshes of their scene: at once
// when a navmesh appears (so a floor's first path already goes around them), and in the frame hook
// when they are enabled, moved, disabled or destroyed later.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Math.h"
#include "engine/navigation/NavMeshBake.h"
#include "engine/navigation/NavMeshBuilder.h"

namespace Engine {

class NavMeshAgent;
class NavMeshData;
class NavMeshObstacle;
class NavMeshSurface;
class OffMeshLink;
class Scene;
struct NavMeshInstance;

struct NavigationSettings {
  int maxAgents = 128;          ///< first crowd capacity per navmesh; doubles when full [Limit: >= 1]
  float maxAgentRadius = 1.0f;  ///< largest agent radius the crowd plans for [Units: m]
};

class NavigationSystem : public EngineSystem {
 public:
  using Settings = NavigationSettings;

  NavigationSystem();
  explicit NavigationSystem(const Settings& settings);
  ~NavigationSystem() override;

  /// The system of the running application (null when none is installed).
  static NavigationSystem* Instance();
  /// Adds a NavigationSystem to the Application unless it has one; returns the installed one.
  static NavigationSystem* Install(const Settings& settings = {});

  int Order() const override { return 200; }
  const char* SystemName() const override { return "Navigation"; }
  void AfterUpdate() override;
  void SceneUnloading(Scene& scene) override;
  void Shutdown() override;

  /// One step of every agent and crowd by `dt` scaled seconds (AfterUpdate uses Time::deltaTime).
  void Step(float dt);

  /// Loads or builds the navmesh of each NavMeshSurface in `scene` (runs on every scene load).
  void BuildSceneNavMeshes(Scene& scene);
  /// What the navmesh of `surface` is built from: the triangles of the static colliders of its scene
  /// on its layer mask (in instance-id order, leaving out those on or under a carving
  /// NavMeshObstacle), the scene's OffMeshLinks (in hierarchy order), and as the source hash, a hash
  /// of those colliders' kinds, shape fields and world poses (what their triangles are made from).
  /// Without `withTriangles` the triangles are left out: enough to match a bake.
  static NavMeshBuildInput CollectInput(Scene& scene, const NavMeshSurface& surface, bool withTriangles = true);

  /// Adds a navmesh; it is dropped with `owner` when that scene unloads (null: kept until removed).
  NavMeshData* AddNavMesh(std::unique_ptr<NavMeshData> data, Scene* owner = nullptr);
  void RemoveNavMesh(NavMeshData* data);
  std::vector<NavMeshData*> NavMeshes() const;
  /// How the last scene navmesh was obtained (bake loaded, missing, mismatch, corrupt).
  NavMeshBakeStatus lastBakeStatus() const { return m_LastBakeStatus; }

  /// Opens or closes a link component on the navmeshes that contain it.
  void RefreshLink(const OffMeshLink* link, bool open);
  int agentCount() const;

  /// Brings every navmesh up to date with its carving obstacles now (added, moved, removed).
  void UpdateObstaclesNow();
  /// Called by NavMeshObstacle when it is enabled / disabled or destroyed.
  void RegisterObstacle(NavMeshObstacle* obstacle);
  void UnregisterObstacle(NavMeshObstacle* obstacle);

 private:
  friend class NavMeshAgent;
  struct ObstacleEntry;
  /// Carves, moves and uncarves obstacles as their state asks; then rebuilds at most
  /// `maxTileBuilds` tiles per navmesh (0: until up to date).
  void SyncObstacles(int maxTileBuilds);
  void CarveInto(ObstacleEntry& entry, NavMeshInstance& instance);
  void Uncarve(ObstacleEntry& entry);
  void Register(NavMeshAgent* agent);
  void Unregister(NavMeshAgent* agent);
  /// Puts the agent on the first navmesh near it; `warn`: say so (once) when there is none.
  bool TryBind(NavMeshAgent* agent, bool warn);
  bool GrowCrowd(NavMeshInstance& instance);
  void OnSceneLoaded(Scene* scene);

  Settings m_Settings;
  std::vector<std::unique_ptr<NavMeshInstance>> m_Instances;
  std::vector<NavMeshAgent*> m_Unbound;  // enabled agents not yet on a navmesh
  std::vector<std::unique_ptr<ObstacleEntry>> m_Obstacles;  // enabled obstacles
  NavMeshBakeStatus m_LastBakeStatus = NavMeshBakeStatus::Missing;
};

}  // namespace Engine
