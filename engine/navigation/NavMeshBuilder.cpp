#include "engine/navigation/NavMeshBuilder.h"

#include <Recast.h>
#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "engine/core/Log.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshInternal.h"

namespace Engine {
namespace {

static_assert(sizeof(Vector3) == 3 * sizeof(float), "Recast reads vertices as packed float triples");

// Recast reports through its context; route its messages to the engine log.
class RecastContext : public rcContext {
 public:
  explicit RecastContext(const std::string& where) : rcContext(false), m_Where(where) { enableLog(true); }

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    std::string_view text(msg, static_cast<size_t>(std::max(len, 0)));
    if (category == RC_LOG_ERROR) Log::Error("{}: Recast: {}", m_Where, text);
    else if (category == RC_LOG_WARNING) Log::Warning("{}: Recast: {}", m_Where, text);
  }

 private:
  const std::string& m_Where;
};

struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Recast treats area 0 as "not walkable" and marks walkable triangles RC_WALKABLE_AREA; our area
// indices are kept as Recast area codes for 2..7 and mapped back after the polygon mesh is built.
unsigned char RecastAreaCode(int area) {
  if (area == NavMesh::kWalkable) return RC_WALKABLE_AREA;
  if (area == NavMesh::kNotWalkable) return RC_NULL_AREA;
  return static_cast<unsigned char>(area);
}

class Fnv64 {
 public:
  void Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
      m_Hash ^= p[i];
      m_Hash *= 0x100000001b3ull;
    }
  }
  void U32(uint32_t v) {
    unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    Bytes(b, 4);
  }
  // Floats are hashed by value: -0 and 0 are one value; byte order is fixed little-endian.
  void F32(float f) {
    if (f == 0.0f) f = 0.0f;
    uint32_t u;
    std::memcpy(&u, &f, 4);
    U32(u);
  }
  uint64_t value() const { return m_Hash; }

 private:
  uint64_t m_Hash = 0xcbf29ce484222325ull;
};

}  // namespace

void NavMeshBuildInput::AddBox(const Vector3& c, const Vector3& size, uint8_t area) {
  const Vector3 h = size * 0.5f;
  const int base = static_cast<int>(vertices.size());
  for (int i = 0; i < 8; ++i)
    vertices.push_back(c + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
  // Faces wound counter-clockwise seen from outside (Recast needs the top faces facing up).
  static const int kFaces[6][4] = {{2, 6, 7, 3}, {0, 1, 5, 4}, {0, 2, 3, 1}, {4, 5, 7, 6}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& f : kFaces) {
    for (int t : {0, 1, 2, 0, 2, 3}) indices.push_back(base + f[t]);
    if (!triangleAreas.empty() || area != 0) {
      triangleAreas.resize(indices.size() / 3 - 2, 0);
      triangleAreas.push_back(area);
      triangleAreas.push_back(area);
    }
  }
}

void NavMeshBuildInput::AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, uint8_t area) {
  const int base = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c, d});
  // Recast takes cross(v1 - v0, v2 - v0) as the face normal: wind the pair so that it points up.
  const bool up = glm::cross(c - a, b - a).y >= 0.0f;
  static const int kUp[6] = {0, 2, 1, 0, 3, 2}, kFlipped[6] = {0, 1, 2, 0, 2, 3};
  for (int t : up ? kUp : kFlipped) indices.push_back(base + t);
  if (!triangleAreas.empty() || area != 0) {
    triangleAreas.resize(indices.size() / 3 - 2, 0);
    triangleAreas.push_back(area);
    triangleAreas.push_back(area);
  }
}

uint64_t ComputeNavMeshInputHash(const NavMeshBuildInput& in, const NavMeshBuildParams& p) {
  Fnv64 h;
  h.U32(kNavMeshBuildVersion);
  h.U32(static_cast<uint32_t>(in.vertices.size()));
  for (const Vector3& v : in.vertices) {
    h.F32(v.x);
    h.F32(v.y);
    h.F32(v.z);
  }
  h.U32(static_cast<uint32_t>(in.indices.size()));
  for (int i : in.indices) h.U32(static_cast<uint32_t>(i));
  h.U32(static_cast<uint32_t>(in.triangleAreas.size()));
  h.Bytes(in.triangleAreas.data(), in.triangleAreas.size());
  h.U32(static_cast<uint32_t>(in.links.size()));
  for (const NavMeshLinkSource& l : in.links) {
    for (float f : {l.start.x, l.start.y, l.start.z, l.end.x, l.end.y, l.end.z}) h.F32(f);
    h.U32(l.biDirectional ? 1u : 0u);
    h.U32(static_cast<uint32_t>(l.area));
  }
  for (float f : {p.agentRadius, p.agentHeight, p.agentMaxClimb, p.agentMaxSlope, p.cellSize, p.cellHeight,
                  p.minRegionArea, p.mergeRegionArea, p.edgeMaxLength, p.edgeMaxError, p.detailSampleDistance,
                  p.detailSampleMaxError})
    h.F32(f);
  h.U32(static_cast<uint32_t>(p.maxVertsPerPoly));
  h.U32(static_cast<uint32_t>(p.partition));
  return h.value();
}

bool BuildNavMeshTile(const NavMeshBuildInput& in, const NavMeshBuildParams& p, const std::string& where,
                      std::vector<uint8_t>& tileData) {
  tileData.clear();
  const int nv = static_cast<int>(in.vertices.size());
  if (in.indices.size() % 3 != 0)
    Log::Error("{}: navmesh input has {} indices, not a multiple of 3; the rest is ignored", where, in.indices.size());
  if (!in.triangleAreas.empty() && static_cast<int>(in.triangleAreas.size()) != in.triangleCount())
    Log::Error("{}: navmesh input has {} triangle areas for {} triangles; missing ones are Walkable", where,
               in.triangleAreas.size(), in.triangleCount());

  // Keep only well-formed triangles: indices in range, finite corners.
  std::vector<int> tris;
  std::vector<unsigned char> codes;
  tris.reserve(in.indices.size());
  codes.reserve(in.indices.size() / 3);
  int dropped = 0;
  for (int t = 0; t < in.triangleCount(); ++t) {
    const int* idx = &in.indices[t * 3];
    bool ok = true;
    for (int k = 0; k < 3; ++k) {
      if (idx[k] < 0 || idx[k] >= nv) ok = false;
      else {
        const Vector3& v = in.vertices[idx[k]];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) ok = false;
      }
    }
    if (!ok) {
      ++dropped;
      continue;
    }
    tris.insert(tris.end(), idx, idx + 3);
    int area = t < static_cast<int>(in.triangleAreas.size()) ? in.triangleAreas[t] : NavMesh::kWalkable;
    if (area >= NavMesh::kMaxAreas) {
      Log::Error("{}: triangle {} has area {}, beyond the last area {}; using Walkable", where, t, area,
                 NavMesh::kMaxAreas - 1);
      area = NavMesh::kWalkable;
    }
    codes.push_back(RecastAreaCode(area));
  }
  if (dropped) Log::Error("{}: {} navmesh input triangles have bad indices or corners and were ignored", where, dropped);
  const int nt = static_cast<int>(tris.size() / 3);
  if (nt == 0) {
    Log::Error("{}: no geometry to build a navmesh from", where);
    return false;
  }

  const float* verts = &in.vertices[0].x;
  rcConfig cfg{};
  cfg.cs = p.cellSize;
  cfg.ch = p.cellHeight;
  cfg.walkableSlopeAngle = p.agentMaxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(p.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(p.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(p.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(p.edgeMaxLength / cfg.cs);
  cfg.maxSimplificationError = p.edgeMaxError;
  cfg.minRegionArea = static_cast<int>(p.minRegionArea * p.minRegionArea);
  cfg.mergeRegionArea = static_cast<int>(p.mergeRegionArea * p.mergeRegionArea);
  cfg.maxVertsPerPoly = p.maxVertsPerPoly;
  cfg.detailSampleDist = p.detailSampleDistance < 0.9f ? 0.0f : cfg.cs * p.detailSampleDistance;
  cfg.detailSampleMaxError = cfg.ch * p.detailSampleMaxError;
  // Bounds of the triangles kept, not of every vertex: a stray or broken vertex must not widen the grid.
  rcVcopy(cfg.bmin, verts + tris[0] * 3);
  rcVcopy(cfg.bmax, verts + tris[0] * 3);
  for (int i : tris) {
    rcVmin(cfg.bmin, verts + i * 3);
    rcVmax(cfg.bmax, verts + i * 3);
  }
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // Recast keeps span heights in 13 bits and grid sizes in ints; refuse absurd worlds up front.
  if (cfg.width <= 0 || cfg.height <= 0 || static_cast<int64_t>(cfg.width) * cfg.height > 64ll * 1024 * 1024 ||
      (cfg.bmax[1] - cfg.bmin[1]) / cfg.ch > 8000.0f) {
    Log::Error("{}: navmesh bounds {}x{} cells ({:.1f} m high) are too large for cell size {} / height {}", where,
               cfg.width, cfg.height, cfg.bmax[1] - cfg.bmin[1], cfg.cs, cfg.ch);
    return false;
  }

  RecastContext ctx(where);
  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return false;

  // Slope decides what is walkable; authored areas then override walkable triangles only, so a
  // "Jump" floor that is too steep stays unwalkable.
  std::vector<unsigned char> areas(nt, RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, tris.data(), nt, areas.data());
  for (int t = 0; t < nt; ++t)
    if (areas[t] != RC_NULL_AREA) areas[t] = codes[t];
  if (!rcRasterizeTriangles(&ctx, verts, nv, tris.data(), areas.data(), nt, *solid, cfg.walkableClimb)) return false;

  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return false;
  solid.reset();
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return false;

  if (p.partition == NavMeshPartition::Monotone) {
    if (!rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return false;
  } else {
    if (!rcBuildDistanceField(&ctx, *chf)) return false;
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return false;
  }

  std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return false;
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return false;
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return false;
  chf.reset();
  cset.reset();
  // Recast puts a flat surface's span top one cell above it (a span is at least one cell tall) and
  // lifts detail vertices by one more cell. Lower the polygon grid's origin by one cell and the detail
  // vertices by two, so the mesh lies on the surface it was built from and agents stand on the floor.
  for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[i * 3 + 1] -= 2.0f * cfg.ch;

  if (pmesh->npolys == 0) {
    Log::Error("{}: the geometry has no walkable surface for an agent of radius {} and height {}", where,
               p.agentRadius, p.agentHeight);
    return false;
  }
  if (pmesh->nverts >= 0xffff) {
    Log::Error("{}: the navmesh has {} vertices, more than one Detour tile holds", where, pmesh->nverts);
    return false;
  }

  // Back from Recast area codes to our area indices; each polygon gets the flag bit of its area.
  for (int i = 0; i < pmesh->npolys; ++i) {
    if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->areas[i] = NavMesh::kWalkable;
    pmesh->flags[i] = AreaFlag(pmesh->areas[i]);
  }

  const int nlinks = static_cast<int>(in.links.size());
  std::vector<float> linkVerts(nlinks * 6), linkRad(nlinks);
  std::vector<unsigned short> linkFlags(nlinks);
  std::vector<unsigned char> linkAreas(nlinks), linkDir(nlinks);
  std::vector<unsigned int> linkIds(nlinks);
  for (int i = 0; i < nlinks; ++i) {
    const NavMeshLinkSource& l = in.links[i];
    std::memcpy(&linkVerts[i * 6], &l.start.x, 3 * sizeof(float));
    std::memcpy(&linkVerts[i * 6 + 3], &l.end.x, 3 * sizeof(float));
    linkRad[i] = LinkSnapRadius(p);
    const int area = (l.area >= 0 && l.area < NavMesh::kMaxAreas) ? l.area : NavMesh::kNotWalkable;
    linkAreas[i] = static_cast<unsigned char>(area);
    linkFlags[i] = AreaFlag(area);
    linkDir[i] = l.biDirectional ? DT_OFFMESH_CON_BIDIR : 0;
    linkIds[i] = static_cast<unsigned int>(i);
  }

  dtNavMeshCreateParams cp{};
  cp.verts = pmesh->verts;
  cp.vertCount = pmesh->nverts;
  cp.polys = pmesh->polys;
  cp.polyAreas = pmesh->areas;
  cp.polyFlags = pmesh->flags;
  cp.polyCount = pmesh->npolys;
  cp.nvp = pmesh->nvp;
  cp.detailMeshes = dmesh->meshes;
  cp.detailVerts = dmesh->verts;
  cp.detailVertsCount = dmesh->nverts;
  cp.detailTris = dmesh->tris;
  cp.detailTriCount = dmesh->ntris;
  if (nlinks > 0) {
    cp.offMeshConVerts = linkVerts.data();
    cp.offMeshConRad = linkRad.data();
    cp.offMeshConFlags = linkFlags.data();
    cp.offMeshConAreas = linkAreas.data();
    cp.offMeshConDir = linkDir.data();
    cp.offMeshConUserID = linkIds.data();
    cp.offMeshConCount = nlinks;
  }
  cp.walkableHeight = p.agentHeight;
  cp.walkableRadius = p.agentRadius;
  cp.walkableClimb = p.agentMaxClimb;
  rcVcopy(cp.bmin, pmesh->bmin);
  rcVcopy(cp.bmax, pmesh->bmax);
  cp.bmin[1] -= cfg.ch;
  cp.bmax[1] -= cfg.ch;
  cp.cs = cfg.cs;
  cp.ch = cfg.ch;
  cp.buildBvTree = true;

  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&cp, &data, &dataSize)) {
    Log::Error("{}: Detour could not make navmesh data from {} polygons", where, pmesh->npolys);
    return false;
  }
  tileData.assign(data, data + dataSize);
  dtFree(data);
  return true;
}

}  // namespace Engine
