#pragma once
// The settings a navmesh is built with: the agent it is made for (radius, height, step, slope) and
// the voxel resolution of the Recast build. A data asset, usually Resources/Navigation/*.json.
#include <string>

#include "engine/data/Asset.h"

namespace Engine {

/// How Recast splits the walkable area into regions before it makes polygons.
enum class NavMeshPartition {
  Watershed,  ///< best polygons, slowest; the default
  Monotone,   ///< fastest, long thin polygons
};

/// Plain values of a build, checked and clamped (see NavMeshBuildSettings::Params).
struct NavMeshBuildParams {
  float agentRadius = 0.5f;           ///< [Units: m] [Limit: >= 0]
  float agentHeight = 2.0f;           ///< [Units: m] [Limit: > 0]
  float agentMaxClimb = 0.4f;         ///< highest step walked up or down [Units: m] [Limit: >= 0]
  float agentMaxSlope = 45.0f;        ///< steepest walkable slope [Units: degrees] [Limit: 0..89]
  float cellSize = 0.2f;              ///< voxel size across [Units: m] [Limit: > 0]
  float cellHeight = 0.1f;            ///< voxel size up [Units: m] [Limit: > 0]
  float minRegionArea = 8.0f;         ///< islands smaller than this squared are dropped [Units: cells]
  float mergeRegionArea = 20.0f;      ///< regions smaller than this squared merge into neighbours [Units: cells]
  float edgeMaxLength = 12.0f;        ///< longest polygon edge along walls; 0 = no limit [Units: m]
  float edgeMaxError = 1.3f;          ///< how far simplified walls may stray from the voxels [Units: cells]
  int maxVertsPerPoly = 6;            ///< [Limit: 3..6]
  float detailSampleDistance = 6.0f;  ///< height detail sampling step; < 1 = none [Units: cells]
  float detailSampleMaxError = 1.0f;  ///< [Units: cell heights]
  NavMeshPartition partition = NavMeshPartition::Watershed;
  int tileSize = 48;                  ///< side of a navmesh tile [Units: cells] [Limit: 16..128]
};

class NavMeshBuildSettings : public DataAsset {
  ENGINE_TYPE(NavMeshBuildSettings)
 public:
  float m_AgentRadius = 0.5f;
  float m_AgentHeight = 2.0f;
  float m_AgentMaxClimb = 0.4f;
  float m_AgentMaxSlope = 45.0f;
  float m_CellSize = 0.2f;
  float m_CellHeight = 0.1f;
  float m_MinRegionArea = 8.0f;
  float m_MergeRegionArea = 20.0f;
  float m_EdgeMaxLength = 12.0f;
  float m_EdgeMaxError = 1.3f;
  int m_MaxVertsPerPoly = 6;
  float m_DetailSampleDistance = 6.0f;
  float m_DetailSampleMaxError = 1.0f;
  NavMeshPartition m_Partition = NavMeshPartition::Watershed;
  int m_TileSize = 48;

  /// The fields as build values. Out-of-range values are logged at error level (naming `where`,
  /// usually the asset path) and replaced by the nearest allowed value.
  NavMeshBuildParams Params(const std::string& where = {}) const;
};

/// Clamps every value of `p` into its limits; logs each correction at error level naming `where`.
NavMeshBuildParams ValidateBuildParams(const NavMeshBuildParams& p, const std::string& where);

}  // namespace Engine
