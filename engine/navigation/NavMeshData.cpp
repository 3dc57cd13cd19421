#include "engine/navigation/NavMeshData.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshInternal.h"

namespace Engine {

static_assert(sizeof(dtPolyRef) == sizeof(uint32_t), "NavMeshData keeps polygon refs as 32-bit values");

namespace {

constexpr int kMaxQueryNodes = 4096;
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 512;

// Detour trusts tile data completely; check the layout and every index it will follow before
// handing a tile from a file to it, so a damaged bake is refused instead of crashing.
bool TileLooksValid(const std::vector<uint8_t>& data, std::string& why) {
  if (data.size() < sizeof(dtMeshHeader) || data.size() > 0x7fffffff) {
    why = "too small";
    return false;
  }
  dtMeshHeader h;
  std::memcpy(&h, data.data(), sizeof(h));
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) {
    why = "not Detour tile data of this version";
    return false;
  }
  const int counts[] = {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                        h.detailTriCount, h.bvNodeCount, h.offMeshConCount, h.offMeshBase};
  for (int c : counts)
    if (c < 0 || c > (1 << 24)) {
      why = "bad element counts";
      return false;
    }
  const int64_t size = dtAlign4(sizeof(dtMeshHeader)) + dtAlign4(sizeof(float) * 3 * h.vertCount) +
                       dtAlign4(sizeof(dtPoly) * h.polyCount) + dtAlign4(sizeof(dtLink) * h.maxLinkCount) +
                       dtAlign4(sizeof(dtPolyDetail) * h.detailMeshCount) +
                       dtAlign4(sizeof(float) * 3 * h.detailVertCount) + dtAlign4(4 * h.detailTriCount) +
                       dtAlign4(sizeof(dtBVNode) * h.bvNodeCount) +
                       dtAlign4(sizeof(dtOffMeshConnection) * h.offMeshConCount);
  if (size != static_cast<int64_t>(data.size())) {
    why = "its size does not match its header";
    return false;
  }
  if (h.offMeshBase + h.offMeshConCount > h.polyCount || h.detailMeshCount > h.polyCount) {
    why = "bad polygon ranges";
    return false;
  }
  const uint8_t* p = data.data() + dtAlign4(sizeof(dtMeshHeader)) + dtAlign4(sizeof(float) * 3 * h.vertCount);
  const auto* polys = reinterpret_cast<const dtPoly*>(p);
  for (int i = 0; i < h.polyCount; ++i) {
    const dtPoly& poly = polys[i];
    if (poly.vertCount > DT_VERTS_PER_POLYGON || poly.vertCount < 2) {
      why = "a polygon has a bad vertex count";
      return false;
    }
    for (int j = 0; j < poly.vertCount; ++j) {
      if (poly.verts[j] >= h.vertCount) {
        why = "a polygon refers to a missing vertex";
        return false;
      }
      const unsigned short nei = poly.neis[j];
      if (!(nei & DT_EXT_LINK) && nei != 0 && nei > h.polyCount) {
        why = "a polygon refers to a missing neighbour";
        return false;
      }
    }
  }
  p += dtAlign4(sizeof(dtPoly) * h.polyCount) + dtAlign4(sizeof(dtLink) * h.maxLinkCount);
  const auto* details = reinterpret_cast<const dtPolyDetail*>(p);
  for (int i = 0; i < h.detailMeshCount; ++i) {
    const dtPolyDetail& d = details[i];
    if (static_cast<int64_t>(d.vertBase) + d.vertCount > h.detailVertCount ||
        static_cast<int64_t>(d.triBase) + d.triCount > h.detailTriCount) {
      why = "a detail mesh is out of range";
      return false;
    }
  }
  p += dtAlign4(sizeof(dtPolyDetail) * h.detailMeshCount) + dtAlign4(sizeof(float) * 3 * h.detailVertCount);
  const uint8_t* tris = p;
  for (int i = 0; i < h.detailMeshCount; ++i) {
    const dtPolyDetail& d = details[i];
    const int limit = polys[i].vertCount + d.vertCount;
    for (int t = 0; t < d.triCount; ++t)
      for (int k = 0; k < 3; ++k)
        if (tris[(d.triBase + t) * 4 + k] >= limit) {
          why = "a detail triangle refers to a missing vertex";
          return false;
        }
  }
  p += dtAlign4(4 * h.detailTriCount);
  const auto* nodes = reinterpret_cast<const dtBVNode*>(p);
  for (int i = 0; i < h.bvNodeCount; ++i)
    if (nodes[i].i >= h.polyCount || nodes[i].i < -h.bvNodeCount) {
      why = "a bounding volume node is out of range";
      return false;
    }
  p += dtAlign4(sizeof(dtBVNode) * h.bvNodeCount);
  const auto* cons = reinterpret_cast<const dtOffMeshConnection*>(p);
  for (int i = 0; i < h.offMeshConCount; ++i)
    if (cons[i].poly < h.offMeshBase || cons[i].poly >= h.polyCount) {
      why = "an off-mesh connection refers to a missing polygon";
      return false;
    }
  return true;
}

Vector3 ToVec(const float* f) { return {f[0], f[1], f[2]}; }
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

NavMeshData::~NavMeshData() {
  dtFreeNavMeshQuery(m_Query);
  dtFreeNavMesh(m_NavMesh);
}

std::unique_ptr<NavMeshData> NavMeshData::Build(const NavMeshBuildInput& input, const NavMeshBuildParams& params,
                                                std::string name) {
  const NavMeshBuildParams p = ValidateBuildParams(params, name);
  std::vector<uint8_t> tile;
  if (!BuildNavMeshTile(input, p, name, tile)) return nullptr;
  return FromTileData(std::move(tile), input, p, ComputeNavMeshInputHash(input, p), std::move(name));
}

std::unique_ptr<NavMeshData> NavMeshData::FromTileData(std::vector<uint8_t> tileData, const NavMeshBuildInput& input,
                                                       const NavMeshBuildParams& params, uint64_t inputHash,
                                                       std::string name) {
  std::string why;
  if (!TileLooksValid(tileData, why)) {
    Log::Error("{}: navmesh data refused: {}", name, why);
    return nullptr;
  }
  std::unique_ptr<NavMeshData> d(new NavMeshData());
  d->m_Name = std::move(name);
  d->m_InputHash = inputHash;
  d->m_Params = params;
  d->m_TileData = std::move(tileData);
  const float across = std::max(params.agentRadius * 2.0f, params.cellSize * 2.0f) + params.cellSize;
  d->m_QueryExtents = Vector3(across, std::max(params.agentHeight, params.agentMaxClimb * 2.0f), across);

  // Detour keeps (and writes run-time links and flags into) its own copy of the tile.
  auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(d->m_TileData.size()), DT_ALLOC_PERM));
  if (!copy) return nullptr;
  std::memcpy(copy, d->m_TileData.data(), d->m_TileData.size());
  d->m_NavMesh = dtAllocNavMesh();
  if (!d->m_NavMesh || dtStatusFailed(d->m_NavMesh->init(copy, static_cast<int>(d->m_TileData.size()), DT_TILE_FREE_DATA))) {
    dtFree(copy);  // a tile Detour did not add is not Detour's to free
    Log::Error("{}: Detour refused the navmesh data", d->m_Name);
    return nullptr;
  }
  d->m_Query = dtAllocNavMeshQuery();
  if (!d->m_Query || dtStatusFailed(d->m_Query->init(d->m_NavMesh, kMaxQueryNodes))) {
    Log::Error("{}: could not make a navmesh query", d->m_Name);
    return nullptr;
  }

  // Attach the links by their user id (the index in the input) and see which ends found the mesh.
  const dtNavMesh* nav = d->m_NavMesh;
  const dtMeshTile* tile = nav->getTile(0);
  d->m_Links.resize(input.links.size());
  d->m_LinkOfPoly.assign(tile->header->polyCount, -1);
  for (size_t i = 0; i < input.links.size(); ++i) d->m_Links[i].source = input.links[i];
  const dtPolyRef base = nav->getPolyRefBase(tile);
  for (int j = 0; j < tile->header->offMeshConCount; ++j) {
    const dtOffMeshConnection& con = tile->offMeshCons[j];
    if (con.userId >= d->m_Links.size()) continue;
    Link& l = d->m_Links[con.userId];
    l.polyRef = base | static_cast<dtPolyRef>(con.poly);
    d->m_LinkOfPoly[con.poly] = static_cast<int>(con.userId);
    bool startOn = false, endOn = false;
    const dtPoly& poly = tile->polys[con.poly];
    for (unsigned k = poly.firstLink; k != DT_NULL_LINK; k = tile->links[k].next) {
      if (tile->links[k].edge == 0) startOn = true;
      if (tile->links[k].edge == 1) endOn = true;
    }
    l.connected = startOn && endOn;
  }
  for (size_t i = 0; i < d->m_Links.size(); ++i) {
    Link& l = d->m_Links[i];
    l.open = l.source.activated;
    if (!l.connected) {
      const Vector3& s = l.source.start;
      const Vector3& e = l.source.end;
      Log::Error("{}: off-mesh link '{}' from ({:.2f}, {:.2f}, {:.2f}) to ({:.2f}, {:.2f}, {:.2f}) does not touch the "
                 "navmesh at {} (an end must lie within {:.2f} m across and {:.2f} m up or down of a walkable "
                 "surface); it is not used",
                 d->m_Name, l.source.name, s.x, s.y, s.z, e.x, e.y, e.z, l.polyRef ? "one end" : "its start",
                 LinkSnapRadius(params), params.agentMaxClimb);
    }
    d->ApplyLinkFlags(static_cast<int>(i));
  }
  return d;
}

int NavMeshData::polygonCount() const {
  const dtMeshTile* tile = static_cast<const dtNavMesh*>(m_NavMesh)->getTile(0);
  return tile && tile->header ? tile->header->polyCount : 0;
}

Vector3 NavMeshData::boundsMin() const {
  return ToVec(static_cast<const dtNavMesh*>(m_NavMesh)->getTile(0)->header->bmin);
}

Vector3 NavMeshData::boundsMax() const {
  return ToVec(static_cast<const dtNavMesh*>(m_NavMesh)->getTile(0)->header->bmax);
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
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  if (dtStatusFailed(m_NavMesh->getTileAndPolyByRef(polyRef, &tile, &poly))) return -1;
  const auto index = static_cast<size_t>(poly - tile->polys);
  return index < m_LinkOfPoly.size() ? m_LinkOfPoly[index] : -1;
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

void NavMeshData::ApplyLinkFlags(int index) {
  const Link& l = m_Links[index];
  if (!l.polyRef) return;
  const uint16_t flags = l.open ? static_cast<uint16_t>(AreaFlag(l.source.area) | l.markBit) : 0;
  m_NavMesh->setPolyFlags(l.polyRef, flags);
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
