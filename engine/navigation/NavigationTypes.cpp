/*
 * Describes the navigation types to TypeRegistry as pairs of names and values or members. One
 * function does all the work: it first registers the enums with their named numbers, then the
 * settings, surface, link, obstacle and agent types with their fields. It keeps no state of its
 * own and creates no components; its whole effect is in the registry. A field missing from these
 * chains is not made known to the registry here, even if the class declares it.
 */
#include "engine/navigation/NavigationTypes.h"

#include "engine/core/Transform.h"
#include "engine/data/TypeRegistry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/OffMeshLink.h"

namespace Engine {

void RegisterNavigationTypes() {
  // Each pair ties a text name to a number written out by hand, so the list has to be kept in step
  // with the enum's declaration.
  TypeRegistry::RegisterEnum<NavMeshPartition>({{"Watershed", 0}, {"Monotone", 1}});
  // The numbers follow the declaration order of OffMeshLinkKind: Manual is 0, DropDown 1,
  // JumpAcross 2. Inserting an enumerator before the end would shift the later ones and leave
  // these pairs wrong without a compile error.
  TypeRegistry::RegisterEnum<OffMeshLinkKind>({{"Manual", 0}, {"DropDown", 1}, {"JumpAcross", 2}});
  TypeRegistry::RegisterEnum<NavMeshObstacleShape>({{"Capsule", 0}, {"Box", 1}});
  // The numbers rise with the quality named, from 0 for no avoidance to 4 for high.
  TypeRegistry::RegisterEnum<ObstacleAvoidanceType>({{"NoObstacleAvoidance", 0},
                                                     {"LowQualityObstacleAvoidance", 1},
                                                     {"MedQualityObstacleAvoidance", 2},
                                                     {"GoodQualityObstacleAvoidance", 3},
                                                     {"HighQualityObstacleAvoidance", 4}});

  // Each Field call pairs a string with a member pointer. Renaming the member alone breaks the
  // build here, while a mistyped string still compiles.
  TypeRegistry::Register<NavMeshBuildSettings>("Engine.NavMeshBuildSettings")
      .Field("m_AgentRadius", &NavMeshBuildSettings::m_AgentRadius)
      .Field("m_AgentHeight", &NavMeshBuildSettings::m_AgentHeight)
      .Field("m_AgentMaxClimb", &NavMeshBuildSettings::m_AgentMaxClimb)
      .Field("m_AgentMaxSlope", &NavMeshBuildSettings::m_AgentMaxSlope)
      .Field("m_CellSize", &NavMeshBuildSettings::m_CellSize)
      .Field("m_CellHeight", &NavMeshBuildSettings::m_CellHeight)
      .Field("m_MinRegionArea", &NavMeshBuildSettings::m_MinRegionArea)
      .Field("m_MergeRegionArea", &NavMeshBuildSettings::m_MergeRegionArea)
      .Field("m_EdgeMaxLength", &NavMeshBuildSettings::m_EdgeMaxLength)
      .Field("m_EdgeMaxError", &NavMeshBuildSettings::m_EdgeMaxError)
      .Field("m_MaxVertsPerPoly", &NavMeshBuildSettings::m_MaxVertsPerPoly)
      .Field("m_DetailSampleDistance", &NavMeshBuildSettings::m_DetailSampleDistance)
      .Field("m_DetailSampleMaxError", &NavMeshBuildSettings::m_DetailSampleMaxError)
      .Field("m_Partition", &NavMeshBuildSettings::m_Partition)
      .Field("m_TileSize", &NavMeshBuildSettings::m_TileSize);

  TypeRegistry::Register<NavMeshSurface>("Engine.NavMeshSurface")
      .Field("m_Settings", &NavMeshSurface::m_Settings)
      .Field("m_LayerMask", &NavMeshSurface::m_LayerMask)
      .Field("m_BakedNavMesh", &NavMeshSurface::m_BakedNavMesh)
      .Field("m_UseBake", &NavMeshSurface::m_UseBake);

  // Both forms of each end are registered because startPosition() and endPosition() use the
  // transform when it resolves and the local point otherwise.
  TypeRegistry::Register<OffMeshLink>("Engine.OffMeshLink")
      .Field("m_StartTransform", &OffMeshLink::m_StartTransform)
      .Field("m_EndTransform", &OffMeshLink::m_EndTransform)
      .Field("m_StartPoint", &OffMeshLink::m_StartPoint)
      .Field("m_EndPoint", &OffMeshLink::m_EndPoint)
      .Field("m_BiDirectional", &OffMeshLink::m_BiDirectional)
      .Field("m_Area", &OffMeshLink::m_Area)
      .Field("m_Kind", &OffMeshLink::m_Kind)
      .Field("m_Activated", &OffMeshLink::m_Activated);

  // NavMeshAgent registers an m_Radius and m_Height too; the member pointers are qualified by
  // class, so the two pairs stay separate.
  TypeRegistry::Register<NavMeshObstacle>("Engine.NavMeshObstacle")
      .Field("m_Shape", &NavMeshObstacle::m_Shape)
      .Field("m_Center", &NavMeshObstacle::m_Center)
      .Field("m_Size", &NavMeshObstacle::m_Size)
      .Field("m_Radius", &NavMeshObstacle::m_Radius)
      .Field("m_Height", &NavMeshObstacle::m_Height)
      .Field("m_Carve", &NavMeshObstacle::m_Carve)
      .Field("m_MoveThreshold", &NavMeshObstacle::m_MoveThreshold);

  TypeRegistry::Register<NavMeshAgent>("Engine.NavMeshAgent")
      .Field("m_Speed", &NavMeshAgent::m_Speed)
      .Field("m_AngularSpeed", &NavMeshAgent::m_AngularSpeed)
      .Field("m_Acceleration", &NavMeshAgent::m_Acceleration)
      .Field("m_StoppingDistance", &NavMeshAgent::m_StoppingDistance)
      .Field("m_Radius", &NavMeshAgent::m_Radius)
      .Field("m_Height", &NavMeshAgent::m_Height)
      .Field("m_BaseOffset", &NavMeshAgent::m_BaseOffset)
      .Field("m_AreaMask", &NavMeshAgent::m_AreaMask)
      .Field("m_AutoTraverseOffMeshLink", &NavMeshAgent::m_AutoTraverseOffMeshLink)
      .Field("m_ObstacleAvoidanceType", &NavMeshAgent::m_ObstacleAvoidanceType);
}

}  // namespace Engine
