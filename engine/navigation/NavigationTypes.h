#pragma once
// Registers the navigation components and assets with the type registry (scene and asset files).

namespace Engine {

/// NavMeshBuildSettings, NavMeshSurface, NavMeshAgent, NavMeshObstacle, OffMeshLink and their enums. Safe to call again.
void RegisterNavigationTypes();

}  // namespace Engine
