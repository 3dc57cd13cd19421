/*
 * Copies the asset's fields into a plain struct and forces each value into its allowed range.
 * Params gathers the fields and ends in ValidateBuildParams, which also serves callers that filled
 * the struct themselves. A bad value does not fail the call: a corrected copy is returned and the
 * source stays unchanged.
 */
#include "engine/navigation/NavMeshBuildSettings.h"

#include <cmath>

#include "engine/core/Log.h"

namespace Engine {
namespace {

// Corrects v in place. A NaN or an infinity has no nearest limit and becomes `lo`: a slope of 120
// turns into 89, an infinite one into 0.
void Clamp(float& v, float lo, float hi, const char* field, const std::string& where) {
  if (std::isfinite(v) && v >= lo && v <= hi) return;
  float fixed = std::isfinite(v) ? std::min(std::max(v, lo), hi) : lo;
  Log::Error("{}: navmesh build setting {} = {} is out of range [{}, {}]; using {}",
             where.empty() ? "navmesh build" : where, field, v, lo, hi, fixed);
  v = fixed;
}

}  // namespace

NavMeshBuildParams ValidateBuildParams(const NavMeshBuildParams& in, const std::string& where) {
  NavMeshBuildParams p = in;
  Clamp(p.agentRadius, 0.0f, 10.0f, "agent radius", where);
  Clamp(p.agentHeight, 0.01f, 50.0f, "agent height", where);
  Clamp(p.agentMaxClimb, 0.0f, 10.0f, "agent max climb", where);
  Clamp(p.agentMaxSlope, 0.0f, 89.0f, "agent max slope", where);
  // The lower limits of cell size and cell height stay above zero because the builder divides by
  // both.
  Clamp(p.cellSize, 0.01f, 10.0f, "cell size", where);
  Clamp(p.cellHeight, 0.01f, 10.0f, "cell height", where);
  Clamp(p.minRegionArea, 0.0f, 1000.0f, "min region area", where);
  Clamp(p.mergeRegionArea, 0.0f, 1000.0f, "merge region area", where);
  Clamp(p.edgeMaxLength, 0.0f, 1000.0f, "edge max length", where);
  Clamp(p.edgeMaxError, 0.1f, 10.0f, "edge max error", where);
  Clamp(p.detailSampleDistance, 0.0f, 100.0f, "detail sample distance", where);
  Clamp(p.detailSampleMaxError, 0.0f, 100.0f, "detail sample max error", where);
  if (p.maxVertsPerPoly < 3 || p.maxVertsPerPoly > 6) {
    int fixed = std::min(std::max(p.maxVertsPerPoly, 3), 6);
    Log::Error("{}: navmesh build setting max verts per poly = {} is out of range [3, 6]; using {}",
               where.empty() ? "navmesh build" : where, p.maxVertsPerPoly, fixed);
    p.maxVertsPerPoly = fixed;
  }
  // Handled apart from Clamp, which takes floats; a tile size of 200 becomes 128.
  if (p.tileSize < 16 || p.tileSize > 128) {
    int fixed = std::min(std::max(p.tileSize, 16), 128);
    Log::Error("{}: navmesh build setting tile size = {} is out of range [16, 128]; using {}",
               where.empty() ? "navmesh build" : where, p.tileSize, fixed);
    p.tileSize = fixed;
  }
  // A number that matches neither enumerator falls back to Watershed, without the log line the
  // other corrections write.
  if (p.partition != NavMeshPartition::Watershed && p.partition != NavMeshPartition::Monotone)
    p.partition = NavMeshPartition::Watershed;
  return p;
}

// A field added to the struct has to be copied here as well, or the struct's default is used
// whatever the asset says.
NavMeshBuildParams NavMeshBuildSettings::Params(const std::string& where) const {
  NavMeshBuildParams p;
  p.agentRadius = m_AgentRadius;
  p.agentHeight = m_AgentHeight;
  p.agentMaxClimb = m_AgentMaxClimb;
  p.agentMaxSlope = m_AgentMaxSlope;
  p.cellSize = m_CellSize;
  p.cellHeight = m_CellHeight;
  p.minRegionArea = m_MinRegionArea;
  p.mergeRegionArea = m_MergeRegionArea;
  p.edgeMaxLength = m_EdgeMaxLength;
  p.edgeMaxError = m_EdgeMaxError;
  p.maxVertsPerPoly = m_MaxVertsPerPoly;
  p.detailSampleDistance = m_DetailSampleDistance;
  p.detailSampleMaxError = m_DetailSampleMaxError;
  p.partition = m_Partition;
  p.tileSize = m_TileSize;
  return ValidateBuildParams(p, where.empty() ? resourcePath() : where);
}

}  // namespace Engine
