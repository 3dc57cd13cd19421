#include "engine/navigation/NavMeshData.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshInternal.h"

namespace Engine {

static_assert(sizeof(dtPolyRef) == sizeof(uint32_t), "NavMeshData keeps polygon refs as 32-bit values");

namespace {

constexpr int kMaxQueryNodes = 4096;
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 512;
// Carved obstacles per navmesh (a floor has a handful of machines).
constexpr int kMaxObstacles = 256;

// DetourTileCache trusts layer data completely; check every layer from a file before handing it
// over (sizes, the tile grid, and that the grid connections stay inside the layer), so a damaged
// bake is refused instead of crashing.
bool LayersLookValid(const NavMeshTileLayers& l, std::string& why) {
  if (l.tileSize < 1 || l.tileSize > 255 || l.tilesX < 1 || l.tilesZ < 1 || l.tilesX > 4096 || l.tilesZ > 4096 ||
      !std::isfinite(l.origin.x) || !std::isfinite(l.origin.y) || !std::isfinite(l.origin.z)) {
    why = "bad tile grid";
    return false;
  }
  if (l.layers.empty()) {
    why = "no layers";
    return false;
  }
  const size_t headerSize = dtAlign4(sizeof(dtTileCacheLayerHeader));
  for (const std::vector<uint8_t>& data : l.layers) {
    if (data.size() < headerSize) {
      why = "a layer is too small";
      return false;
    }
    dtTileCacheLayerHeader h;
    std::memcpy(&h, data.data(), sizeof(h));
    if (h.magic != DT_TILECACHE_MAGIC || h.version != DT_TILECACHE_VERSION) {
      why = "not DetourTileCache layer data of this version";
      return false;
    }
    const int w = h.width, hh = h.height;
    if (w < 1 || hh < 1 || w > l.tileSize || hh > l.tileSize || h.tx < 0 || h.tx >= l.tilesX || h.ty < 0 ||
        h.ty >= l.tilesZ || h.tlayer < 0 || h.tlayer > 255 || h.minx > h.maxx || h.maxx >= w || h.miny > h.maxy ||
        h.maxy >= hh || h.hmin > h.hmax) {
      why = "a layer header does not add up";
      return false;
    }
    if (data.size() != headerSize + static_cast<size_t>(w) * hh * 3) {
      why = "a layer's size does not match its header";
      return false;
    }
    // Connection bits 1, 2, 4, 8 lead to -x, +z, +x, -z: only cells on the layer's edge can lead out.
    const uint8_t* cons = data.data() + headerSize + static_cast<size_t>(w) * hh * 2;
    uint8_t out = 0;
    for (int x = 0; x < w; ++x) out |= (cons[x] & 8) | (cons[x + (hh - 1) * w] & 2);
    for (int z = 0; z < hh; ++z) out |= (cons[z * w] & 1) | (cons[w - 1 + z * w] & 4);
    if (out) {
      why = "a layer connects outside itself";
      return false;
    }
  }
  return true;
}

// Detour trusts tile data as completely: check each stored tile's header, that its sections add up
// to its size, and every index in it (polygon corners and neighbours, detail meshes, BV tree, links).
bool TilesLookValid(const NavMeshTileLayers& l, size_t linkCount, std::string& why) {
  if (l.linkEnds.size() != linkCount * 2) {
    why = "the link ends do not match the links";
    return false;
  }
  for (const Vector3& v : l.linkEnds)
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
      why = "a link end is not a number";
      return false;
    }
  const size_t headerSize = dtAlign4(sizeof(dtMeshHeader));
  for (const std::vector<uint8_t>& data : l.tiles) {
    why = "a navmesh tile does not add up";
    if (data.size() < headerSize || data.size() % 4 != 0) return false;
    dtMeshHeader h;
    std::memcpy(&h, data.data(), sizeof(h));
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) {
      why = "not Detour tile data of this version";
      return false;
    }
    constexpr int kMaxCount = 1 << 20;
    for (int n : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount, h.detailTriCount,
                  h.bvNodeCount, h.offMeshConCount, h.offMeshBase})
      if (n < 0 || n > kMaxCount) return false;
    if (h.x < 0 || h.x >= l.tilesX || h.y < 0 || h.y >= l.tilesZ || h.layer < 0 || h.layer > 255 ||
        h.offMeshBase + h.offMeshConCount != h.polyCount || h.detailMeshCount < h.offMeshBase)
      return false;
    // Bounds and quantisation go into every query's arithmetic.
    for (float f : {h.bmin[0], h.bmin[1], h.bmin[2], h.bmax[0], h.bmax[1], h.bmax[2], h.bvQuantFactor,
                    h.walkableHeight, h.walkableRadius, h.walkableClimb})
      if (!std::isfinite(f)) return false;
    if (h.bmin[0] > h.bmax[0] || h.bmin[1] > h.bmax[1] || h.bmin[2] > h.bmax[2] || h.bvQuantFactor < 0) return false;
    auto section = [](size_t bytes) { return (bytes + 3) & ~size_t(3); };
    const size_t vertsAt = headerSize;
    const size_t polysAt = vertsAt + section(12 * size_t(h.vertCount));
    const size_t linksAt = polysAt + section(sizeof(dtPoly) * h.polyCount);
    const size_t detailAt = linksAt + section(sizeof(dtLink) * h.maxLinkCount);
    const size_t detailVertsAt = detailAt + section(sizeof(dtPolyDetail) * h.detailMeshCount);
    const size_t detailTrisAt = detailVertsAt + section(12 * size_t(h.detailVertCount));
    const size_t bvAt = detailTrisAt + section(4 * size_t(h.detailTriCount));
    const size_t consAt = bvAt + section(sizeof(dtBVNode) * h.bvNodeCount);
    if (consAt + section(sizeof(dtOffMeshConnection) * h.offMeshConCount) != data.size()) return false;
    for (size_t i = 0; i < 3 * size_t(h.vertCount) + 3 * size_t(h.detailVertCount); ++i) {
      float f;
      const size_t at = i < 3 * size_t(h.vertCount) ? vertsAt + 4 * i : detailVertsAt + 4 * (i - 3 * size_t(h.vertCount));
      std::memcpy(&f, data.data() + at, 4);
      if (!std::isfinite(f)) return false;
    }

    std::vector<dtPoly> polys(h.polyCount);
    std::memcpy(polys.data(), data.data() + polysAt, sizeof(dtPoly) * polys.size());
    for (int i = 0; i < h.polyCount; ++i) {
      const dtPoly& p = polys[i];
      const bool link = i >= h.offMeshBase;
      if (p.getType() != (link ? DT_POLYTYPE_OFFMESH_CONNECTION : DT_POLYTYPE_GROUND) ||
          p.vertCount > DT_VERTS_PER_POLYGON || p.vertCount < (link ? 2 : 3))
        return false;
      for (int k = 0; k < p.vertCount; ++k) {
        if (p.verts[k] >= h.vertCount) return false;
        const unsigned short n = p.neis[k];
        if (!(n & DT_EXT_LINK) && n > h.polyCount) return false;
      }
    }
    std::vector<dtPolyDetail> details(h.detailMeshCount);
    std::memcpy(details.data(), data.data() + detailAt, sizeof(dtPolyDetail) * details.size());
    const uint8_t* tris = data.data() + detailTrisAt;
    for (int i = 0; i < h.offMeshBase; ++i) {
      const dtPolyDetail& d = details[i];
      // Every ground polygon has at least one detail triangle: Detour's closest-point query reads one.
      if (d.triCount == 0 || size_t(d.vertBase) + d.vertCount > size_t(h.detailVertCount) ||
          size_t(d.triBase) + d.triCount > size_t(h.detailTriCount))
        return false;
      for (unsigned t = d.triBase; t < d.triBase + d.triCount; ++t)
        for (int k = 0; k < 3; ++k)
          if (tris[t * 4 + k] >= polys[i].vertCount + d.vertCount) return false;
    }
    for (int i = 0; i < h.bvNodeCount; ++i) {
      dtBVNode node;
      std::memcpy(&node, data.data() + bvAt + i * sizeof(dtBVNode), sizeof(node));
      if (node.i >= h.polyCount || node.i < -h.bvNodeCount) return false;
    }
    for (int i = 0; i < h.offMeshConCount; ++i) {
      dtOffMeshConnection con;
      std::memcpy(&con, data.data() + consAt + i * sizeof(dtOffMeshConnection), sizeof(con));
      if (con.poly != h.offMeshBase + i) return false;
    }
  }
  why.clear();
  return true;
}

Vector3 ToVec(const float* f) { return {f[0], f[1], f[2]}; }
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// Sets our polygon flags on every tile the tile cache builds (at load and after each carve), adds the
// off-mesh links and takes Recast's height offset off, as the solo build did.
class NavMeshTileProcess final : public dtTileCacheMeshProcess {
 public:
  explicit NavMeshTileProcess(const NavMeshData& owner) : m_Owner(owner) {}

  void SetLinks(const std::vector<NavMeshLinkSource>& links, const NavMeshBuildParams& p) {
    const size_t n = links.size();
    m_Verts.resize(n * 6);
    m_Rad.assign(n, LinkSnapRadius(p));
    m_Flags.assign(n, 0);
    m_Areas.resize(n);
    m_Dir.resize(n);
    m_Ids.resize(n);
    for (size_t i = 0; i < n; ++i) {
      const NavMeshLinkSource& l = links[i];
      std::memcpy(&m_Verts[i * 6], &l.start.x, 3 * sizeof(float));
      std::memcpy(&m_Verts[i * 6 + 3], &l.end.x, 3 * sizeof(float));
      m_Areas[i] = static_cast<unsigned char>((l.area >= 0 && l.area < NavMesh::kMaxAreas) ? l.area : NavMesh::kNotWalkable);
      m_Dir[i] = l.biDirectional ? DT_OFFMESH_CON_BIDIR : 0;
      m_Ids[i] = static_cast<unsigned int>(i);
    }
  }

  /// Moves a link's ends (already snapped onto the mesh, see FromTileLayers).
  void SetLinkEnds(int i, const Vector3& start, const Vector3& end) {
    std::memcpy(&m_Verts[i * 6], &start.x, 3 * sizeof(float));
    std::memcpy(&m_Verts[i * 6 + 3], &end.x, 3 * sizeof(float));
  }
  bool withLinks = true;
  /// While set (a build), every tile made is also kept here as Detour makes it, with every link
  /// open, by (tile z, tile x, layer): the tiles a bake stores and a load adds as they are.
  std::map<std::tuple<int, int, int>, std::vector<uint8_t>>* capture = nullptr;

  void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
    // Layers keep Recast's area codes: walkable ground is 63, the authored areas 2..7 are themselves.
    for (int i = 0; i < params->polyCount; ++i) {
      if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA) polyAreas[i] = NavMesh::kWalkable;
      polyFlags[i] = AreaFlag(polyAreas[i]);
    }
    // A layer's heights are span tops, one cell above the surface: lower the tile by one cell so the
    // mesh lies on the geometry and agents stand on the floor.
    params->bmin[1] -= params->ch;
    params->bmax[1] -= params->ch;
    // Detour clamps a query box to the tile's bounds: leave an agent's height of room above the top
    // floor (as Recast's solo bounds did), or a point high above a flat tile would map onto it.
    params->bmax[1] += params->walkableHeight;
    params->buildBvTree = true;
    // Every tile gets every link; Detour keeps those that start on it. Flags come from the links'
    // state now, so a rebuilt tile keeps closed links closed and marked links marked.
    const int n = static_cast<int>(m_Ids.size());
    if (n == 0 || !withLinks) {
      Capture(*params);
      return;
    }
    for (int i = 0; i < n; ++i) m_Flags[i] = m_Owner.LinkFlags(i);
    params->offMeshConVerts = m_Verts.data();
    params->offMeshConRad = m_Rad.data();
    params->offMeshConFlags = m_Flags.data();
    params->offMeshConAreas = m_Areas.data();
    params->offMeshConDir = m_Dir.data();
    params->offMeshConUserID = m_Ids.data();
    params->offMeshConCount = n;
    Capture(*params);
  }

  // Called at the end of process, with the tile's final parameters: the same bytes the tile cache makes
  // next, but with the links' flags as if every link were open (run-time state stays out of a bake).
  void Capture(const dtNavMeshCreateParams& params) {
    if (!capture) return;
    dtNavMeshCreateParams open = params;
    if (open.offMeshConCount > 0) {
      m_OpenFlags.resize(m_Areas.size());
      for (size_t i = 0; i < m_Areas.size(); ++i) m_OpenFlags[i] = AreaFlag(m_Areas[i]);
      open.offMeshConFlags = m_OpenFlags.data();
    }
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&open, &data, &size)) return;  // the tile cache fails the same way
    (*capture)[{params.tileY, params.tileX, params.tileLayer}].assign(data, data + size);
    dtFree(data);
  }

 private:
  const NavMeshData& m_Owner;
  std::vector<float> m_Verts, m_Rad;
  std::vector<unsigned short> m_Flags, m_OpenFlags;
  std::vector<unsigned char> m_Areas, m_Dir;
  std::vector<unsigned int> m_Ids;
};

struct NavMeshData::Carving {
  explicit Carving(const NavMeshData& owner) : process(owner) {}
  ~Carving() { dtFreeTileCache(cache); }
  NavMeshLayerCopier copier;
  dtTileCacheAlloc alloc;
  NavMeshTileProcess process;
  dtTileCache* cache = nullptr;
};

void NavMeshData::DetourFree::operator()(unsigned char* p) const { dtFree(p); }

NavMeshData::NavMeshData() = default;

NavMeshData::~NavMeshData() {
  dtFreeNavMeshQuery(m_Query);
  dtFreeNavMesh(m_NavMesh);
}

dtTileCache* NavMeshData::tileCache() const { return m_Carving ? m_Carving->cache : nullptr; }

std::unique_ptr<NavMeshData> NavMeshData::Build(const NavMeshBuildInput& input, const NavMeshBuildParams& params,
                                                std::string name) {
  const NavMeshBuildParams p = ValidateBuildParams(params, name);
  NavMeshTileLayers layers;
  if (!BuildNavMeshTileLayers(input, p, name, layers)) return nullptr;
  return FromTileLayers(std::move(layers), input, p, ComputeNavMeshInputHash(input, p), std::move(name));
}

std::unique_ptr<NavMeshData> NavMeshData::FromTileLayers(NavMeshTileLayers layers, const NavMeshBuildInput& input,
                                                         const NavMeshBuildParams& params, uint64_t inputHash,
                                                         std::string name) {
  std::string why;
  if (!LayersLookValid(layers, why) || (!layers.tiles.empty() && !TilesLookValid(layers, input.links.size(), why))) {
    Log::Error("{}: navmesh data refused: {}", name, why);
    return nullptr;
  }
  std::unique_ptr<NavMeshData> d(new NavMeshData());
  d->m_Name = std::move(name);
  d->m_InputHash = inputHash;
  d->m_Params = params;
  d->m_Layers = std::move(layers);
  const float across = std::max(params.agentRadius * 2.0f, params.cellSize * 2.0f) + params.cellSize;
  d->m_QueryExtents = Vector3(across, std::max(params.agentHeight, params.agentMaxClimb * 2.0f), across);
  d->m_Links.resize(input.links.size());
  for (size_t i = 0; i < input.links.size(); ++i) {
    d->m_Links[i].source = input.links[i];
    d->m_Links[i].open = input.links[i].activated;
  }

  NavMeshTileLayers& L = d->m_Layers;
  const int layerCount = static_cast<int>(L.layers.size());
  dtTileCacheParams tcp{};
  dtVcopy(tcp.orig, &L.origin.x);
  tcp.cs = params.cellSize;
  tcp.ch = params.cellHeight;
  tcp.width = L.tileSize;
  tcp.height = L.tileSize;
  tcp.walkableHeight = params.agentHeight;
  tcp.walkableRadius = params.agentRadius;
  tcp.walkableClimb = params.agentMaxClimb;
  tcp.maxSimplificationError = params.edgeMaxError;
  tcp.maxTiles = std::max(layerCount, 1);
  tcp.maxObstacles = kMaxObstacles;
  d->m_Carving = std::make_unique<Carving>(*d);
  Carving& c = *d->m_Carving;
  c.process.SetLinks(input.links, params);
  c.cache = dtAllocTileCache();
  if (!c.cache || dtStatusFailed(c.cache->init(&tcp, &c.alloc, &c.copier, &c.process))) {
    Log::Error("{}: could not make the navmesh tile cache", d->m_Name);
    return nullptr;
  }
  for (std::vector<uint8_t>& layer : L.layers) {
    // The tile cache reads the layers where they are (m_Layers outlives it and never changes).
    if (dtStatusFailed(c.cache->addTile(layer.data(), static_cast<int>(layer.size()), 0, nullptr))) {
      Log::Error("{}: the navmesh tile cache refused a layer (two layers at one place?)", d->m_Name);
      return nullptr;
    }
  }

  // Detour packs tile, polygon and salt into 32-bit refs and wants 10 salt bits at least.
  const int tileBits = std::max(1, static_cast<int>(std::ceil(std::log2(static_cast<double>(std::max(layerCount, 2))))));
  if (tileBits > 20) {
    Log::Error("{}: the navmesh has {} tile layers, more than a navmesh holds", d->m_Name, layerCount);
    return nullptr;
  }
  dtNavMeshParams np{};
  dtVcopy(np.orig, &L.origin.x);
  np.tileWidth = static_cast<float>(L.tileSize) * params.cellSize;
  np.tileHeight = np.tileWidth;
  np.maxTiles = 1 << tileBits;
  np.maxPolys = 1 << (22 - tileBits);
  // Layers without tiles (a fresh build): build every tile once and keep them. A load has them already.
  if (L.tiles.empty() && !d->BuildTiles(np, input)) return nullptr;
  for (size_t i = 0; i < input.links.size(); ++i)
    c.process.SetLinkEnds(static_cast<int>(i), L.linkEnds[i * 2], L.linkEnds[i * 2 + 1]);

  // The uncarved mesh: its tiles added as they were built, into one block the navmesh does not own
  // (a tile rebuilt around an obstacle replaces its part with data of its own).
  d->m_NavMesh = dtAllocNavMesh();
  if (!d->m_NavMesh || dtStatusFailed(d->m_NavMesh->init(&np))) {
    Log::Error("{}: Detour refused the navmesh parameters", d->m_Name);
    return nullptr;
  }
  size_t blockSize = 0;
  for (const std::vector<uint8_t>& t : L.tiles) blockSize += t.size();
  d->m_TileBlock.reset(static_cast<unsigned char*>(dtAlloc(static_cast<int>(std::max<size_t>(blockSize, 4)), DT_ALLOC_PERM)));
  if (!d->m_TileBlock) return nullptr;
  size_t at = 0;
  for (const std::vector<uint8_t>& t : L.tiles) {
    unsigned char* data = d->m_TileBlock.get() + at;
    std::memcpy(data, t.data(), t.size());
    at += t.size();
    if (dtStatusFailed(d->m_NavMesh->addTile(data, static_cast<int>(t.size()), 0, 0, nullptr))) {
      Log::Error("{}: Detour refused a navmesh tile (two tiles at one place?)", d->m_Name);
      return nullptr;
    }
  }
  if (d->polygonCount() == 0) {
    Log::Error("{}: the geometry has no walkable surface for an agent of radius {} and height {}", d->m_Name,
               params.agentRadius, params.agentHeight);
    return nullptr;
  }
  d->m_Query = dtAllocNavMeshQuery();
  if (!d->m_Query || dtStatusFailed(d->m_Query->init(d->m_NavMesh, kMaxQueryNodes))) {
    Log::Error("{}: could not make a navmesh query", d->m_Name);
    return nullptr;
  }

  d->RefreshLinks();
  for (int i = 0; i < d->linkCount(); ++i) d->ApplyLinkFlags(i);  // the tiles hold every link open
  for (const Link& l : d->m_Links) {
    if (l.connected) continue;
    const Vector3& s = l.source.start;
    const Vector3& e = l.source.end;
    Log::Error("{}: off-mesh link '{}' from ({:.2f}, {:.2f}, {:.2f}) to ({:.2f}, {:.2f}, {:.2f}) does not touch the "
               "navmesh at {} (an end must lie within {:.2f} m across and {:.2f} m up or down of a walkable "
               "surface); it is not used",
               d->m_Name, l.source.name, s.x, s.y, s.z, e.x, e.y, e.z, l.polyRef ? "one end" : "its start",
               LinkSnapRadius(params), params.agentMaxClimb);
  }
  return d;
}

bool NavMeshData::BuildTiles(const dtNavMeshParams& np, const NavMeshBuildInput& input) {
  NavMeshTileLayers& L = m_Layers;
  Carving& c = *m_Carving;
  const NavMeshBuildParams& params = m_Params;
  struct Scratch {
    dtNavMesh* nav = dtAllocNavMesh();
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    ~Scratch() {
      dtFreeNavMeshQuery(query);
      dtFreeNavMesh(nav);
    }
  } scratch;
  if (!scratch.nav || !scratch.query || dtStatusFailed(scratch.nav->init(&np)) ||
      dtStatusFailed(scratch.query->init(scratch.nav, kMaxQueryNodes))) {
    Log::Error("{}: Detour refused the navmesh parameters", m_Name);
    return false;
  }
  std::map<std::tuple<int, int, int>, std::vector<uint8_t>> built;
  c.process.capture = &built;
  struct StopCapture {
    NavMeshTileProcess& p;
    ~StopCapture() { p.capture = nullptr; }
  } stop{c.process};

  // Detour attaches a link's start only to polygons of the tile the start lies in. A start placed at
  // a ledge lies a radius off the mesh and may fall in the next tile, so the tiles are first built
  // without links, each end is snapped onto the mesh as Detour snaps it on a single tile (within the
  // link radius across and the climb up or down), and the tiles of the snapped starts are built again
  // with the links.
  const bool anyLinks = !input.links.empty();
  c.process.withLinks = !anyLinks;
  for (int tz = 0; tz < L.tilesZ; ++tz)
    for (int tx = 0; tx < L.tilesX; ++tx)
      if (dtStatusFailed(c.cache->buildNavMeshTilesAt(tx, tz, scratch.nav))) {
        Log::Error("{}: Detour could not build navmesh tile ({}, {})", m_Name, tx, tz);
        return false;
      }
  L.linkEnds.clear();
  if (anyLinks) {
    const float rad = LinkSnapRadius(params);
    const float ext[3] = {rad, params.agentMaxClimb, rad};
    dtQueryFilter all;  // every polygon: only ground exists yet
    auto snap = [&](const Vector3& p) {
      dtPolyRef ref = 0;
      float n[3];
      if (!Finite(p) || dtStatusFailed(scratch.query->findNearestPoly(&p.x, ext, &all, &ref, n)) || !ref) return p;
      return (n[0] - p.x) * (n[0] - p.x) + (n[2] - p.z) * (n[2] - p.z) <= rad * rad ? ToVec(n) : p;
    };
    std::vector<std::pair<int, int>> tiles;
    for (size_t i = 0; i < input.links.size(); ++i) {
      const Vector3 start = snap(input.links[i].start);
      L.linkEnds.push_back(start);
      L.linkEnds.push_back(snap(input.links[i].end));
      c.process.SetLinkEnds(static_cast<int>(i), start, L.linkEnds.back());
      int tx = 0, tz = 0;
      scratch.nav->calcTileLoc(&start.x, &tx, &tz);
      tiles.emplace_back(tx, tz);
    }
    std::sort(tiles.begin(), tiles.end());
    tiles.erase(std::unique(tiles.begin(), tiles.end()), tiles.end());
    c.process.withLinks = true;
    for (const auto& [tx, tz] : tiles)
      if (tx >= 0 && tz >= 0 && tx < L.tilesX && tz < L.tilesZ) c.cache->buildNavMeshTilesAt(tx, tz, scratch.nav);
  }
  c.process.withLinks = true;
  L.tiles.clear();
  L.tiles.reserve(built.size());
  for (auto& [key, bytes] : built) L.tiles.push_back(std::move(bytes));
  return true;
}

void NavMeshData::RefreshLinks() {
  for (Link& l : m_Links) {
    l.polyRef = 0;
    l.polyRefs.clear();
    l.connected = false;
  }
  const dtNavMesh* nav = m_NavMesh;
  for (int t = 0; t < nav->getMaxTiles(); ++t) {
    const dtMeshTile* tile = nav->getTile(t);
    if (!tile || !tile->header) continue;
    const dtPolyRef base = nav->getPolyRefBase(tile);
    for (int j = 0; j < tile->header->offMeshConCount; ++j) {
      const dtOffMeshConnection& con = tile->offMeshCons[j];
      if (con.userId >= m_Links.size()) continue;
      Link& l = m_Links[con.userId];
      const dtPolyRef ref = base | static_cast<dtPolyRef>(con.poly);
      if (!l.polyRef) l.polyRef = ref;
      l.polyRefs.push_back(ref);
      bool startOn = false, endOn = false;
      const dtPoly& poly = tile->polys[con.poly];
      for (unsigned k = poly.firstLink; k != DT_NULL_LINK; k = tile->links[k].next) {
        if (tile->links[k].edge == 0) startOn = true;
        if (tile->links[k].edge == 1) endOn = true;
      }
      if (startOn && endOn) l.connected = true;
    }
  }
}

int NavMeshData::polygonCount() const {
  const dtNavMesh* nav = m_NavMesh;
  int n = 0;
  for (int t = 0; t < nav->getMaxTiles(); ++t)
    if (const dtMeshTile* tile = nav->getTile(t); tile && tile->header) n += tile->header->polyCount;
  return n;
}

int NavMeshData::tileCount() const {
  const dtNavMesh* nav = m_NavMesh;
  int n = 0;
  for (int t = 0; t < nav->getMaxTiles(); ++t)
    if (const dtMeshTile* tile = nav->getTile(t); tile && tile->header) ++n;
  return n;
}

Vector3 NavMeshData::boundsMin() const {
  const dtNavMesh* nav = m_NavMesh;
  Vector3 b(std::numeric_limits<float>::max());
  for (int t = 0; t < nav->getMaxTiles(); ++t)
    if (const dtMeshTile* tile = nav->getTile(t); tile && tile->header) b = glm::min(b, ToVec(tile->header->bmin));
  return b;
}

Vector3 NavMeshData::boundsMax() const {
  const dtNavMesh* nav = m_NavMesh;
  Vector3 b(-std::numeric_limits<float>::max());
  for (int t = 0; t < nav->getMaxTiles(); ++t)
    if (const dtMeshTile* tile = nav->getTile(t); tile && tile->header) b = glm::max(b, ToVec(tile->header->bmax));
  return b;
}

// --- Obstacles ---------------------------------------------------------------------------------

uint32_t NavMeshData::AddObstacle(const NavMeshCarveShape& shape, const std::string& who) {
  dtTileCache* cache = tileCache();
  if (!cache) return 0;
  const NavMeshBuildParams& p = m_Params;
  if (!Finite(shape.center) || !Finite(shape.halfExtents) || !std::isfinite(shape.yaw) || !std::isfinite(shape.radius) ||
      !std::isfinite(shape.height)) {
    Log::Error("{}: obstacle '{}' has a position or size that is not a number; it is not carved", m_Name, who);
    return 0;
  }
  // Agents keep one radius from the obstacle, as from walls; a surface under it within an agent's
  // height is covered (the agent would not fit), and the layer heights sit one cell above the floor.
  const float r = p.agentRadius;
  const float top = shape.center.y + (shape.box ? std::abs(shape.halfExtents.y) : std::abs(shape.height) * 0.5f) + p.cellHeight;
  const float bottom = shape.center.y - (shape.box ? std::abs(shape.halfExtents.y) : std::abs(shape.height) * 0.5f) -
                       p.agentHeight;
  dtObstacleRef ref = 0;
  auto add = [&]() -> dtStatus {
    if (shape.box) {
      const float c[3] = {shape.center.x, (top + bottom) * 0.5f, shape.center.z};
      const float h[3] = {std::abs(shape.halfExtents.x) + r, (top - bottom) * 0.5f, std::abs(shape.halfExtents.z) + r};
      return cache->addBoxObstacle(c, h, shape.yaw, &ref);
    }
    const float pos[3] = {shape.center.x, bottom, shape.center.z};
    return cache->addObstacle(pos, std::abs(shape.radius) + r, top - bottom, &ref);
  };
  dtStatus st = add();
  if (dtStatusFailed(st) && dtStatusDetail(st, DT_BUFFER_TOO_SMALL)) {
    UpdateObstacles();  // the request queue is full: carry the queued changes out first
    st = add();
  }
  if (dtStatusFailed(st) || !ref) {
    Log::Error("{}: obstacle '{}' cannot be carved: the navmesh holds {} obstacles at most", m_Name, who,
               kMaxObstacles);
    return 0;
  }
  ++m_ObstacleCount;
  m_UpToDate = false;
  return ref;
}

void NavMeshData::RemoveObstacle(uint32_t id) {
  dtTileCache* cache = tileCache();
  if (!cache || !id) return;
  dtStatus st = cache->removeObstacle(id);
  if (dtStatusFailed(st) && dtStatusDetail(st, DT_BUFFER_TOO_SMALL)) {
    UpdateObstacles();
    st = cache->removeObstacle(id);
  }
  if (dtStatusFailed(st)) return;
  --m_ObstacleCount;
  m_UpToDate = false;
}

bool NavMeshData::UpdateObstacles(int maxTileBuilds) {
  dtTileCache* cache = tileCache();
  if (!cache || m_UpToDate) return true;
  bool upToDate = false;
  // Each call takes the queued requests and rebuilds one touched tile.
  for (int n = 0; !upToDate && (maxTileBuilds <= 0 || n < maxTileBuilds); ++n) {
    if (dtStatusFailed(cache->update(0.0f, m_NavMesh, &upToDate))) {
      Log::Error("{}: a navmesh tile could not be rebuilt around obstacles", m_Name);
      upToDate = true;  // do not retry the same failure every frame
    }
    ++m_TileVersion;
  }
  m_UpToDate = upToDate;
  RefreshLinks();
  return upToDate;
}

void NavMeshData::ApplyAreaCosts(dtQueryFilter& filter) const {
  for (int a = 0; a < NavMesh::kMaxAreas; ++a) filter.setAreaCost(a, NavMesh::GetAreaCost(a));
}

void NavMeshData::MakeFilter(int areaMask, uint16_t excludeFlags, dtQueryFilter& filter) const {
  filter.setIncludeFlags(IncludeFlags(areaMask));
  filter.setExcludeFlags(excludeFlags);
  ApplyAreaCosts(filter);
}

bool NavMeshData::FindNearest(const Vector3& p, const Vector3& extents, const dtQueryFilter& filter, uint32_t& ref,
                              Vector3& nearest) const {
  ref = 0;
  if (!Finite(p) || !Finite(extents)) return false;
  dtPolyRef r = 0;
  float n[3];
  if (dtStatusFailed(m_Query->findNearestPoly(&p.x, &extents.x, &filter, &r, n)) || r == 0) return false;
  ref = r;
  nearest = ToVec(n);
  return true;
}

bool NavMeshData::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask) const {
  hit = NavMeshHit{};
  if (!(maxDistance > 0.0f) || !Finite(source)) return false;
  const float d = std::min(maxDistance, 1.0e6f);
  dtQueryFilter filter;
  MakeFilter(areaMask, 0, filter);
  uint32_t ref;
  Vector3 nearest;
  if (!FindNearest(source, Vector3(d, d, d), filter, ref, nearest)) return false;
  const float dist = glm::distance(source, nearest);
  if (dist > maxDistance) return false;
  unsigned char area = 0;
  m_NavMesh->getPolyArea(ref, &area);
  hit.hit = true;
  hit.position = nearest;
  hit.distance = dist;
  hit.mask = 1 << area;
  return true;
}

float NavMeshData::StraightPathLength(const Vector3& from, const Vector3& to, const uint32_t* polys, int count) const {
  if (count <= 0) return glm::distance(from, to);
  float verts[kMaxCorners * 3];
  int n = 0;
  m_Query->findStraightPath(&from.x, &to.x, reinterpret_cast<const dtPolyRef*>(polys), count, verts, nullptr, nullptr,
                            &n, kMaxCorners, 0);
  float len = 0;
  Vector3 prev = from;
  for (int i = 0; i < n; ++i) {
    const Vector3 c = ToVec(&verts[i * 3]);
    len += glm::distance(prev, c);
    prev = c;
  }
  return len;
}

bool NavMeshData::CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path) const {
  path.ClearCorners();
  dtQueryFilter filter;
  MakeFilter(areaMask, 0, filter);
  uint32_t startRef, endRef;
  Vector3 start, end;
  if (!FindNearest(source, m_QueryExtents, filter, startRef, start)) return false;
  if (!FindNearest(target, m_QueryExtents, filter, endRef, end)) return false;

  dtPolyRef polys[kMaxPathPolys];
  int npolys = 0;
  const dtStatus st = m_Query->findPath(startRef, endRef, &start.x, &end.x, &filter, polys, &npolys, kMaxPathPolys);
  if (dtStatusFailed(st) || npolys == 0) return false;
  const bool partial = (st & DT_PARTIAL_RESULT) || polys[npolys - 1] != endRef;
  if (partial) {
    float closest[3];
    if (dtStatusSucceed(m_Query->closestPointOnPoly(polys[npolys - 1], &end.x, closest, nullptr))) end = ToVec(closest);
  }

  float verts[kMaxCorners * 3];
  unsigned char flags[kMaxCorners];
  dtPolyRef refs[kMaxCorners];
  int n = 0;
  if (dtStatusFailed(m_Query->findStraightPath(&start.x, &end.x, polys, npolys, verts, flags, refs, &n, kMaxCorners, 0)) ||
      n == 0)
    return false;
  path.corners.reserve(n);
  path.cornerLinks.resize(n);
  for (int i = 0; i < n; ++i) {
    path.corners.push_back(ToVec(&verts[i * 3]));
    if ((flags[i] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) && i + 1 < n) {
      const int link = LinkIndexOfPoly(refs[i]);
      if (link >= 0) path.cornerLinks[i] = LinkData(link, ToVec(&verts[i * 3]), ToVec(&verts[(i + 1) * 3]));
    }
  }
  path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  return true;
}

int NavMeshData::LinkIndexOfPoly(uint32_t polyRef) const {
  if (!polyRef) return -1;
  const dtOffMeshConnection* con = m_NavMesh->getOffMeshConnectionByRef(polyRef);
  if (!con || con->userId >= m_Links.size()) return -1;
  return static_cast<int>(con->userId);
}

int NavMeshData::FindLink(const OffMeshLink* component) const {
  if (!component) return -1;
  for (size_t i = 0; i < m_Links.size(); ++i)
    if (m_Links[i].source.component.Raw() == component) return static_cast<int>(i);
  return -1;
}

OffMeshLinkData NavMeshData::LinkData(int index, const Vector3& start, const Vector3& end) const {
  OffMeshLinkData d;
  if (index < 0 || index >= linkCount()) return d;
  const Link& l = m_Links[index];
  d.valid = true;
  d.activated = l.open;
  d.kind = l.source.kind;
  d.area = l.source.area;
  d.startPos = start;
  d.endPos = end;
  d.offMeshLink = l.source.component;
  return d;
}

uint16_t NavMeshData::LinkFlags(int index) const {
  const Link& l = m_Links[index];
  return l.open ? static_cast<uint16_t>(AreaFlag(l.source.area) | l.markBit) : 0;
}

void NavMeshData::ApplyLinkFlags(int index) {
  const uint16_t flags = LinkFlags(index);
  for (uint32_t ref : m_Links[index].polyRefs) m_NavMesh->setPolyFlags(ref, flags);
}

void NavMeshData::SetLinkOpen(int index, bool open) {
  if (index < 0 || index >= linkCount() || m_Links[index].open == open) return;
  m_Links[index].open = open;
  ApplyLinkFlags(index);
}

uint16_t NavMeshData::AcquireLinkMark(int index) {
  if (index < 0 || index >= linkCount()) return 0;
  Link& l = m_Links[index];
  if (!l.markBit) {
    for (int b = 0; b < kLinkMarkBits; ++b) {
      const auto bit = static_cast<uint16_t>(1u << (kFirstLinkMarkBit + b));
      if (!(m_MarksInUse & bit)) {
        l.markBit = bit;
        m_MarksInUse |= bit;
        break;
      }
    }
    if (!l.markBit) {
      Log::Error("{}: more than {} off-mesh links are closed for single agents at once; link '{}' stays open",
                 m_Name, kLinkMarkBits, l.source.name);
      return 0;
    }
    ApplyLinkFlags(index);
  }
  ++l.markUsers;
  return l.markBit;
}

void NavMeshData::ReleaseLinkMark(int index) {
  if (index < 0 || index >= linkCount()) return;
  Link& l = m_Links[index];
  if (!l.markBit || --l.markUsers > 0) return;
  m_MarksInUse &= static_cast<uint16_t>(~l.markBit);
  l.markBit = 0;
  l.markUsers = 0;
  ApplyLinkFlags(index);
}

}  // namespace Engine
