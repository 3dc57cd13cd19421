/*
 * Turns a triangle list into Detour tile cache layers, grouped by grid tile, and computes the hash
 * that tells whether a stored result still fits its input. AddBox and AddQuad fill the input;
 * BuildNavMeshTileLayers then drops bad triangles, sizes the grid, marks walkable slopes once and
 * runs the Recast voxel steps tile by tile. Links do not affect the layers, only the hash. When
 * the build returns false, the output may already hold layers of earlier tiles and is not a usable
 * result.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include <Recast.h>
#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourTileCacheBuilder.h>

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
  // Passing false switches off both logging and timers in the base class; enableLog then turns
  // only the logging back on.
  explicit RecastContext(const std::string& where) : rcContext(false), m_Where(where) { enableLog(true); }

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    // A negative length would become a huge size_t, so it is raised to zero first.
    std::string_view text(msg, static_cast<size_t>(std::max(len, 0)));
    if (category == RC_LOG_ERROR) Log::Error("{}: Recast: {}", m_Where, text);
    else if (category == RC_LOG_WARNING) Log::Warning("{}: Recast: {}", m_Where, text);
  }

 private:
  // Held by reference: the string has to outlive the context, so a temporary must not be passed
  // in.
  const std::string& m_Where;
};

// Recast objects have to go back through Recast's own free functions. These deleters let
// unique_ptr do that on each early return of the tile loop.
struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct LayerSetDeleter {
  void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};

// Most tiles of a level have one layer (a floor); stairs and balconies add more.
constexpr int kMaxLayersPerTile = 32;

// Recast treats area 0 as "not walkable" and marks walkable triangles RC_WALKABLE_AREA; our area
// indices are kept as Recast area codes for 2..7 and mapped back after the polygon mesh is built.
unsigned char RecastAreaCode(int area) {
  if (area == NavMesh::kWalkable) return RC_WALKABLE_AREA;
  if (area == NavMesh::kNotWalkable) return RC_NULL_AREA;
  return static_cast<unsigned char>(area);
}

}  // namespace

void NavMeshBuildInput::AddBox(const Vector3& c, const Vector3& size, uint8_t area) {
  const Vector3 h = size * 0.5f;
  const int base = static_cast<int>(vertices.size());
  // The bits of i choose the sides: bit 0 for x, bit 1 for y, bit 2 for z. Corner 6 (binary 110)
  // is at -x, +y, +z, and the face table below relies on this numbering.
  for (int i = 0; i < 8; ++i)
    vertices.push_back(c + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
  // Faces wound counter-clockwise seen from outside (Recast needs the top faces facing up).
  static const int kFaces[6][4] = {{2, 6, 7, 3}, {0, 1, 5, 4}, {0, 2, 3, 1}, {4, 5, 7, 6}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& f : kFaces) {
    for (int t : {0, 1, 2, 0, 2, 3}) indices.push_back(base + f[t]);
    // The area list stays empty until a nonzero area appears, then is padded with 0 for the
    // earlier triangles so that it lines up with them. With 12 plain triangles present, the first
    // face makes 14: resize to 12, then two entries are added.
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
  // The test above uses the order a, c, b, which is the first triangle of kUp; kFlipped reverses
  // both triangles. Corners (0,0,0), (1,0,0), (1,0,1) give y = 1, so kUp is taken, as it is for a
  // vertical quad with y = 0. Only a, b and c are tested, so d has to continue the same turn
  // around the quad.
  static const int kUp[6] = {0, 2, 1, 0, 3, 2}, kFlipped[6] = {0, 1, 2, 0, 2, 3};
  for (int t : up ? kUp : kFlipped) indices.push_back(base + t);
  if (!triangleAreas.empty() || area != 0) {
    triangleAreas.resize(indices.size() / 3 - 2, 0);
    triangleAreas.push_back(area);
    triangleAreas.push_back(area);
  }
}

// Every value that affects the result has to be fed in, or a stale bake would still match. Each
// list is preceded by its length, so entries cannot move from one list to the next unnoticed.
// Order counts too: the same triangles listed differently give another hash stream, and reordering
// these calls refuses existing bakes.
uint64_t ComputeNavMeshInputHash(const NavMeshBuildInput& in, const NavMeshBuildParams& p) {
  NavMeshHasher h;
  h.U32(kNavMeshBuildVersion);
  // With a source hash set, the triangles are not looked at: changes to them count only if the
  // source hash changes as well.
  if (in.sourceHash) {
    // What the triangles are made from, hashed by whoever gathered them (distinct from any triangle list:
    // a triangle hash starts with the vertex count, which is never this tag).
    h.U32(0xffffffffu);
    h.U32(static_cast<uint32_t>(*in.sourceHash));
    h.U32(static_cast<uint32_t>(*in.sourceHash >> 32));
  } else {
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
  }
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
  h.U32(static_cast<uint32_t>(p.tileSize));
  return h.value();
}

// Cells added on each side of a tile, so that erosion near its edge sees the geometry beyond. A
// radius of 0.5 m with 0.2 m cells gives ceil(2.5) + 3 = 6.
int TileBorderCells(const NavMeshBuildParams& p) {
  return static_cast<int>(std::ceil(p.agentRadius / p.cellSize)) + 3;
}

bool BuildNavMeshTileLayers(const NavMeshBuildInput& in, const NavMeshBuildParams& p, const std::string& where,
                            NavMeshTileLayers& out) {
  // Layers are appended below, so anything left from an earlier build has to go first.
  out = NavMeshTileLayers{};
  const int nv = static_cast<int>(in.vertices.size());
  if (in.indices.size() % 3 != 0)
    Log::Error("{}: navmesh input has {} indices, not a multiple of 3; the rest is ignored", where, in.indices.size());
  if (!in.triangleAreas.empty() && static_cast<int>(in.triangleAreas.size()) != in.triangleCount())
    Log::Error("{}: navmesh input has {} triangle areas for {} triangles; missing ones are Walkable", where,
               in.triangleAreas.size(), in.triangleCount());

  // Keep only well-formed triangles: indices in range, finite corners.
  std::vector<int> tris;
  // Runs parallel to the kept triangles in `tris`, not to the input triangles, so both are
  // appended to only once a triangle has passed.
  std::vector<unsigned char> codes;
  tris.reserve(in.indices.size());
  codes.reserve(in.indices.size() / 3);
  int dropped = 0;
  for (int t = 0; t < in.triangleCount(); ++t) {
    const int* idx = &in.indices[t * 3];
    bool ok = true;
    for (int k = 0; k < 3; ++k) {
      // The range test comes before the vertex is read; a bad index must not reach the array.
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

  // At least one triangle passed the index check, so vertex 0 exists. The cast-free float view
  // depends on the packed layout asserted at the top.
  const float* verts = &in.vertices[0].x;
  rcConfig cfg{};
  cfg.cs = p.cellSize;
  cfg.ch = p.cellHeight;
  cfg.walkableSlopeAngle = p.agentMaxSlope;
  // Height and radius round up and climb rounds down, so the voxel agent is never smaller or more
  // able than asked. With 0.15 m cell height, 2.0 m becomes 14 cells and a 0.4 m climb becomes 2.
  cfg.walkableHeight = static_cast<int>(std::ceil(p.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(p.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(p.agentRadius / cfg.cs));
  cfg.tileSize = p.tileSize;
  cfg.borderSize = TileBorderCells(p);
  // A layer is at most 255 cells a side (DetourTileCache keeps sizes in bytes).
  if (cfg.tileSize + 2 * cfg.borderSize > 255) {
    // A radius of 10 m with 0.15 m cells has a border of 67 + 3 = 70 cells, so a tile size of 128
    // would need 268 and is cut to 115. A border of 120 would leave 15, below the minimum of 16,
    // and the build is refused.
    const int fixed = 255 - 2 * cfg.borderSize;
    if (fixed < 16) {
      Log::Error("{}: agent radius {} m is too large for cell size {} m (tiles cannot hold its border)", where,
                 p.agentRadius, p.cellSize);
      return false;
    }
    Log::Error("{}: navmesh tile size {} with a {}-cell border is more than 255 cells; using {}", where, cfg.tileSize,
               cfg.borderSize, fixed);
    cfg.tileSize = fixed;
  }
  cfg.width = cfg.tileSize + 2 * cfg.borderSize;
  cfg.height = cfg.width;
  // Bounds of the triangles kept, not of every vertex: a stray or broken vertex must not widen the grid.
  float bmin[3], bmax[3];
  rcVcopy(bmin, verts + tris[0] * 3);
  rcVcopy(bmax, verts + tris[0] * 3);
  for (int i : tris) {
    rcVmin(bmin, verts + i * 3);
    rcVmax(bmax, verts + i * 3);
  }
  int gw = 0, gh = 0;
  rcCalcGridSize(bmin, bmax, cfg.cs, &gw, &gh);
  // Recast keeps span heights in 13 bits and grid sizes in ints; refuse absurd worlds up front.
  if (gw <= 0 || gh <= 0 || static_cast<int64_t>(gw) * gh > 64ll * 1024 * 1024 || (bmax[1] - bmin[1]) / cfg.ch > 8000.0f) {
    // The cell limit equals a square of 8192 x 8192, about 1638 m a side with 0.2 m cells; 8000
    // height steps of 0.1 m allow 800 m. The product is taken in 64 bits so that it cannot
    // overflow before the comparison.
    Log::Error("{}: navmesh bounds {}x{} cells ({:.1f} m high) are too large for cell size {} / height {}", where, gw,
               gh, bmax[1] - bmin[1], cfg.cs, cfg.ch);
    return false;
  }
  // Rounds up so that a partly filled last tile is kept: 100 cells in tiles of 48 give 147 / 48 =
  // 3 tiles.
  const int tw = (gw + cfg.tileSize - 1) / cfg.tileSize;
  const int th = (gh + cfg.tileSize - 1) / cfg.tileSize;
  const float tcs = static_cast<float>(cfg.tileSize) * cfg.cs;
  const float border = static_cast<float>(cfg.borderSize) * cfg.cs;

  // Slope decides what is walkable; authored areas then override walkable triangles only, so a
  // "Jump" floor that is too steep stays unwalkable. Done once for all tiles.
  std::vector<unsigned char> areas(nt, RC_NULL_AREA);
  RecastContext ctx(where);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, tris.data(), nt, areas.data());
  // A triangle authored as not walkable gets RC_NULL_AREA here but stays in the list, so it is
  // still rasterized and blocks the space it fills.
  for (int t = 0; t < nt; ++t)
    if (areas[t] != RC_NULL_AREA) areas[t] = codes[t];
  // Each triangle's box across, to pick the triangles of a tile.
  std::vector<float> triBox(static_cast<size_t>(nt) * 4);
  // Stored as min x, min z, max x, max z; the overlap test in the tile loop depends on this order.
  for (int t = 0; t < nt; ++t) {
    const float* a = verts + tris[t * 3] * 3;
    const float* b = verts + tris[t * 3 + 1] * 3;
    const float* c = verts + tris[t * 3 + 2] * 3;
    triBox[t * 4 + 0] = std::min({a[0], b[0], c[0]});
    triBox[t * 4 + 1] = std::min({a[2], b[2], c[2]});
    triBox[t * 4 + 2] = std::max({a[0], b[0], c[0]});
    triBox[t * 4 + 3] = std::max({a[2], b[2], c[2]});
  }

  NavMeshLayerCopier copier;
  std::vector<int> tileTris;
  std::vector<unsigned char> tileAreas;
  for (int ty = 0; ty < th; ++ty) {
    for (int tx = 0; tx < tw; ++tx) {
      rcConfig tc = cfg;
      // The height range stays that of the whole level, so all tiles measure heights from the same
      // base. Only x and z are narrowed below.
      rcVcopy(tc.bmin, bmin);
      rcVcopy(tc.bmax, bmax);
      // Tiles of 48 cells at 0.2 m are 9.6 m wide; with a 1.2 m border, tile 1 reaches from 8.4 m
      // to 20.4 m past the minimum, which is the 60 cells of cfg.width.
      tc.bmin[0] = bmin[0] + static_cast<float>(tx) * tcs - border;
      tc.bmin[2] = bmin[2] + static_cast<float>(ty) * tcs - border;
      tc.bmax[0] = bmin[0] + static_cast<float>(tx + 1) * tcs + border;
      tc.bmax[2] = bmin[2] + static_cast<float>(ty + 1) * tcs + border;
      tileTris.clear();
      tileAreas.clear();
      // Scans all triangles for each tile, so the cost grows with tiles times triangles. One that
      // spans several tiles, or only touches the border, is taken by each of them.
      for (int t = 0; t < nt; ++t) {
        if (triBox[t * 4 + 0] > tc.bmax[0] || triBox[t * 4 + 2] < tc.bmin[0] || triBox[t * 4 + 1] > tc.bmax[2] ||
            triBox[t * 4 + 3] < tc.bmin[2])
          continue;
        tileTris.insert(tileTris.end(), &tris[t * 3], &tris[t * 3] + 3);
        tileAreas.push_back(areas[t]);
      }
      // A tile without triangles leaves a gap in the grid: it adds no layer and is not an error.
      if (tileTris.empty()) continue;
      const int ntt = static_cast<int>(tileAreas.size());

      std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
      if (!solid || !rcCreateHeightfield(&ctx, *solid, tc.width, tc.height, tc.bmin, tc.bmax, tc.cs, tc.ch)) return false;
      if (!rcRasterizeTriangles(&ctx, verts, nv, tileTris.data(), tileAreas.data(), ntt, *solid, tc.walkableClimb))
        return false;
      // Has to run before the ledge filter: it makes low steps walkable again and would otherwise
      // undo what that filter removed.
      rcFilterLowHangingWalkableObstacles(&ctx, tc.walkableClimb, *solid);
      rcFilterLedgeSpans(&ctx, tc.walkableHeight, tc.walkableClimb, *solid);
      rcFilterWalkableLowHeightSpans(&ctx, tc.walkableHeight, *solid);

      std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
      if (!chf || !rcBuildCompactHeightfield(&ctx, tc.walkableHeight, tc.walkableClimb, *solid, *chf)) return false;
      // The compact field replaces the solid one from here on, so freeing it now lowers the peak
      // memory of a tile.
      solid.reset();
      // Shrinks the walkable area by the agent radius so that the agent's centre can use all that
      // is left. It has to precede the layers, which copy the areas.
      if (!rcErodeWalkableArea(&ctx, tc.walkableRadius, *chf)) return false;

      std::unique_ptr<rcHeightfieldLayerSet, LayerSetDeleter> lset(rcAllocHeightfieldLayerSet());
      // The border has served the filters and the erosion; passing its size here leaves it out of
      // the layers.
      if (!lset || !rcBuildHeightfieldLayers(&ctx, *chf, tc.borderSize, tc.walkableHeight, *lset)) return false;
      for (int i = 0; i < std::min(lset->nlayers, kMaxLayersPerTile); ++i) {
        const rcHeightfieldLayer& layer = lset->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        // Detour's tile y runs along world z, as do miny and maxy below.
        header.ty = ty;
        header.tlayer = i;
        dtVcopy(header.bmin, layer.bmin);
        dtVcopy(header.bmax, layer.bmax);
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        unsigned char* data = nullptr;
        int size = 0;
        if (dtStatusFailed(dtBuildTileCacheLayer(&copier, &header, layer.heights, layer.areas, layer.cons, &data, &size))) {
          Log::Error("{}: DetourTileCache could not store layer {} of tile ({}, {})", where, i, tx, ty);
          return false;
        }
        // Detour allocated the buffer, so its bytes are copied into the vector first and the
        // buffer is then released with dtFree.
        out.layers.emplace_back(data, data + size);
        dtFree(data);
      }
      if (lset->nlayers > kMaxLayersPerTile)
        Log::Error("{}: navmesh tile ({}, {}) has {} floors above each other; only {} are kept", where, tx, ty,
                   lset->nlayers, kMaxLayersPerTile);
    }
  }
  // Reached when each surface was too steep, too low or too narrow, although there were valid
  // triangles.
  if (out.layers.empty()) {
    Log::Error("{}: the geometry has no walkable surface for an agent of radius {} and height {}", where,
               p.agentRadius, p.agentHeight);
    return false;
  }
  out.origin = Vector3(bmin[0], bmin[1], bmin[2]);
  // The size really used, which can be smaller than p.tileSize after the 255-cell limit; tile
  // positions computed from the setting would be off.
  out.tileSize = cfg.tileSize;
  out.tilesX = tw;
  out.tilesZ = th;
  return true;
}

}  // namespace Engine
