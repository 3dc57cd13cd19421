// Navigation through the engine layer against the same Recast/Detour calls made directly, side by
// side on one level in one run: a 40 m x 40 m floor with 200 box obstacles (static colliders).
//
//   Build/Ours        what a scene load does: gather the scene's static colliders and links, hash the
//                     input, run Recast per tile, make the tile cache and its Detour tiles
//                     (goal: under 40 ms)
//   Build/Recast      Recast's solo pipeline and dtNavMesh::init on the same triangles, for scale
//   LoadBaked/Ours    the scene load with a matching bake: gather the colliders and hash what they are
//                     made of (no triangles), read the file, check it, make the tile cache from its
//                     layers and add its stored Detour tiles (goal: under 5 ms; about 1 ms wanted)
//   LoadBaked/Detour  the same bake file loaded straight on Detour: read it, add its layers to a tile
//                     cache and its stored tiles to a navmesh, make the query (no checks, no gathering)
//   LoadCarve8/Ours   LoadBaked/Ours and 8 machine-sized obstacles carved: only their tiles are
//                     rebuilt from the layers  (goal: under 5 ms)
//   Agents7/Ours      one NavigationSystem step of 7 NavMeshAgents (with their transforms written)
//   Agents7/Detour    one dtCrowd::update of 7 agents with the same settings  (goal: ours <= 1.15x,
//                     under 40 us a step)
//   Agents200/...     the same with 200 agents                              (goal: ours <= 1.15x)
//   Agents200/DetourDefaultAvoidance   raw dtCrowd with Detour's own default avoidance, for scale
//
// Agents walk between random navmesh points; on arriving they take the next one, on both sides alike.
// The summary after the table gives both times and the ratio of each pair.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <DetourAlloc.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetIO.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBake.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"

using namespace Engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kAgentRadius = 0.4f;
constexpr float kAgentSpeed = 3.5f;
constexpr float kAgentAcceleration = 8.0f;
constexpr ObstacleAvoidanceType kAvoidance200 = ObstacleAvoidanceType::MedQualityObstacleAvoidance;
constexpr ObstacleAvoidanceType kAvoidance7 = ObstacleAvoidanceType::HighQualityObstacleAvoidance;

struct Level {
  Scene* scene = nullptr;
  NavMeshSurface* surface = nullptr;
  NavMeshBuildInput input;  // gathered once, for the raw side
  NavMeshBuildParams params;
  std::unique_ptr<NavMeshData> mesh;  // the raw crowds' mesh
  std::vector<Vector3> points;        // random destinations on the mesh
  std::filesystem::path assets;
  int obstacles = 0;
};

Level& L() {
  static Level level;
  return level;
}

// A 40 x 40 floor and 200 boxes of 0.5..2 m across and 1..2.5 m high, turned at random.
void BuildLevel() {
  ApplicationOptions options;
  options.seed = 11;
  Application::Initialize(options);
  Level& l = L();
  l.scene = SceneManager::CreateScene("BenchLevel");
  SceneManager::SetActiveScene(l.scene);
  SceneObject* floor = SceneObject::Create("Floor");
  floor->transform()->SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
  for (int i = 0; i < 200; ++i) {
    const Vector3 size(Random::Range(0.5f, 2.0f), Random::Range(1.0f, 2.5f), Random::Range(0.5f, 2.0f));
    SceneObject* o = SceneObject::Create("Obstacle");
    o->transform()->SetPosition({Random::Range(-19.0f, 19.0f), size.y * 0.5f, Random::Range(-19.0f, 19.0f)});
    o->transform()->SetRotation(Euler(0, Random::Range(0.0f, 90.0f), 0));
    o->AddComponent<BoxCollider>()->SetSize(size);
    ++l.obstacles;
  }
  l.surface = SceneObject::Create("Navigation")->AddComponent<NavMeshSurface>();
  l.input = NavigationSystem::CollectInput(*l.scene, *l.surface);
  l.params = l.surface->BuildParams();
  l.mesh = NavMeshData::Build(l.input, l.params, "bench");

  // Destinations: random points of the mesh's main (largest connected) area.
  dtNavMeshQuery* q = l.mesh->query();
  dtQueryFilter filter;
  // Detour takes a plain function for its random numbers; a fixed sequence keeps runs comparable.
  auto rnd = []() -> float {
    static uint32_t s = 12345;
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / 16777216.0f;
  };
  dtPolyRef centre;
  float centrePos[3];
  const float ext[3] = {2, 2, 2}, origin[3] = {0, 0, 0};
  q->findNearestPoly(origin, ext, &filter, &centre, centrePos);
  while (l.points.size() < 2048) {
    dtPolyRef ref;
    float p[3];
    if (dtStatusFailed(q->findRandomPointAroundCircle(centre, centrePos, 60.0f, &filter, rnd, &ref, p))) continue;
    l.points.push_back({p[0], p[1], p[2]});
  }
  l.assets = std::filesystem::temp_directory_path() / "lift-navbench";
  std::filesystem::create_directories(l.assets / "Navigation");
  AssetIO::SetRoot(l.assets);
  SaveNavMeshBake(*l.mesh, l.assets / "Navigation/BenchLevel.navmesh");
}

// ---- Raw Recast, the same pipeline and settings as NavMeshBuilder -------------------------------

std::vector<unsigned char> RawRecastTile(const NavMeshBuildInput& in, const NavMeshBuildParams& p) {
  const float* verts = &in.vertices[0].x;
  const int nv = static_cast<int>(in.vertices.size());
  const int* tris = in.indices.data();
  const int nt = static_cast<int>(in.indices.size() / 3);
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
  cfg.detailSampleDist = cfg.cs * p.detailSampleDistance;
  cfg.detailSampleMaxError = cfg.ch * p.detailSampleMaxError;
  rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  rcContext ctx(false);
  rcHeightfield* solid = rcAllocHeightfield();
  rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
  std::vector<unsigned char> areas(nt, 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, tris, nt, areas.data());
  rcRasterizeTriangles(&ctx, verts, nv, tris, areas.data(), nt, *solid, cfg.walkableClimb);
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
  rcCompactHeightfield* chf = rcAllocCompactHeightfield();
  rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf);
  rcFreeHeightField(solid);
  rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
  rcBuildDistanceField(&ctx, *chf);
  rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
  rcContourSet* cset = rcAllocContourSet();
  rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
  rcPolyMesh* pmesh = rcAllocPolyMesh();
  rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh);
  rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
  rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
  rcFreeCompactHeightfield(chf);
  rcFreeContourSet(cset);
  for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = 1;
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
  cp.walkableHeight = p.agentHeight;
  cp.walkableRadius = p.agentRadius;
  cp.walkableClimb = p.agentMaxClimb;
  rcVcopy(cp.bmin, pmesh->bmin);
  rcVcopy(cp.bmax, pmesh->bmax);
  cp.cs = cfg.cs;
  cp.ch = cfg.ch;
  cp.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  dtCreateNavMeshData(&cp, &data, &size);
  rcFreePolyMesh(pmesh);
  rcFreePolyMeshDetail(dmesh);
  std::vector<unsigned char> out(data, data + size);
  dtFree(data);
  return out;
}

dtNavMesh* RawInit(const std::vector<unsigned char>& tile) {
  auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
  std::memcpy(copy, tile.data(), tile.size());
  dtNavMesh* nav = dtAllocNavMesh();
  nav->init(copy, static_cast<int>(tile.size()), DT_TILE_FREE_DATA);
  return nav;
}

void BuildOurs(benchmark::State& state) {
  Level& l = L();
  size_t polys = 0;
  for (auto _ : state) {
    NavMeshBuildInput input = NavigationSystem::CollectInput(*l.scene, *l.surface);
    auto mesh = NavMeshData::Build(input, l.surface->BuildParams(), "bench");
    polys = static_cast<size_t>(mesh->polygonCount());
    benchmark::DoNotOptimize(mesh.get());
  }
  state.counters["polys"] = static_cast<double>(polys);
  state.counters["tris"] = static_cast<double>(l.input.triangleCount());
}

void BuildRecast(benchmark::State& state) {
  Level& l = L();
  int polys = 0;
  for (auto _ : state) {
    std::vector<unsigned char> tile = RawRecastTile(l.input, l.params);
    dtNavMesh* nav = RawInit(tile);
    polys = static_cast<const dtNavMesh*>(nav)->getTile(0)->header->polyCount;
    dtFreeNavMesh(nav);
  }
  state.counters["polys"] = polys;
}

void CollectOurs(benchmark::State& state) {
  Level& l = L();
  for (auto _ : state) {
    NavMeshBuildInput input = NavigationSystem::CollectInput(*l.scene, *l.surface);
    benchmark::DoNotOptimize(input.vertices.data());
  }
}

void LoadBakedOurs(benchmark::State& state) {
  Level& l = L();
  NavMeshBakeStatus status = NavMeshBakeStatus::Missing;
  for (auto _ : state) {
    NavMeshBuildInput input = NavigationSystem::CollectInput(*l.scene, *l.surface, false);
    auto mesh = LoadOrBuildNavMesh(l.surface->BakePath(*l.scene), input, l.surface->BuildParams(), "bench", &status);
    benchmark::DoNotOptimize(mesh.get());
  }
  if (status != NavMeshBakeStatus::Loaded) state.SkipWithError("the bake was not used");
}

// A floor load with its machines: the bake loaded as above, then 8 machine-sized boxes (1.2 x 1.5 x
// 0.8 m, turned at random) carved and every touched tile rebuilt.
void LoadCarve8Ours(benchmark::State& state) {
  Level& l = L();
  NavMeshBakeStatus status = NavMeshBakeStatus::Missing;
  int tiles = 0;
  for (auto _ : state) {
    NavMeshBuildInput input = NavigationSystem::CollectInput(*l.scene, *l.surface, false);
    auto mesh = LoadOrBuildNavMesh(l.surface->BakePath(*l.scene), input, l.surface->BuildParams(), "bench", &status);
    if (!mesh) break;
    for (int i = 0; i < 8; ++i) {
      NavMeshCarveShape machine;
      machine.center = l.points[static_cast<size_t>(i) * 97 % l.points.size()] + Vector3(0, 0.75f, 0);
      machine.halfExtents = {0.6f, 0.75f, 0.4f};
      machine.yaw = static_cast<float>(i) * 0.7f;
      mesh->AddObstacle(machine, "machine");
    }
    mesh->UpdateObstacles();
    tiles = static_cast<int>(mesh->tileVersion());
    benchmark::DoNotOptimize(mesh.get());
  }
  if (status != NavMeshBakeStatus::Loaded) state.SkipWithError("the bake was not used");
  state.counters["tileBuilds"] = tiles;
  state.counters["tiles"] = l.mesh->tileCount();
}

// Raw DetourTileCache: the polygon flags only (no links, no height offset).
struct RawProcess final : dtTileCacheMeshProcess {
  void process(dtNavMeshCreateParams* p, unsigned char*, unsigned short* flags) override {
    for (int i = 0; i < p->polyCount; ++i) flags[i] = 1;
  }
};

struct RawCopier final : dtTileCacheCompressor {
  int maxCompressedSize(const int n) override { return n; }
  dtStatus compress(const unsigned char* b, const int n, unsigned char* c, const int, int* cn) override {
    std::memcpy(c, b, static_cast<size_t>(n));
    *cn = n;
    return DT_SUCCESS;
  }
  dtStatus decompress(const unsigned char* c, const int cn, unsigned char* b, const int, int* n) override {
    std::memcpy(b, c, static_cast<size_t>(cn));
    *n = cn;
    return DT_SUCCESS;
  }
};

// The same load made straight on Detour, as a loader with no checks of its own would do it: read the
// same bake file, make the tile cache from the stored layers and add the stored Detour tiles to a
// navmesh with the same parameters, then the query. No scene gathering, hashing, checksum or
// validation: the ratio is what those cost.
uint32_t RawU32(const unsigned char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

void LoadBakedDetour(benchmark::State& state) {
  Level& l = L();
  const dtTileCacheParams cacheParams = *l.mesh->tileCache()->getParams();
  const dtNavMeshParams navParams = *l.mesh->navMesh()->getParams();
  const std::filesystem::path file = AssetIO::Root() / l.surface->BakePath(*l.scene);
  RawProcess process;
  RawCopier copier;
  dtTileCacheAlloc alloc;
  int tiles = 0;
  for (auto _ : state) {
    std::string bytes;
    {
      std::ifstream in(file, std::ios::binary | std::ios::ate);
      bytes.resize(static_cast<size_t>(in.tellg()));
      in.seekg(0);
      in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    auto* p = reinterpret_cast<unsigned char*>(bytes.data());
    const uint32_t linkCount = RawU32(p + 24), layerCount = RawU32(p + 52), tileCount = RawU32(p + 56);
    size_t at = 60 + static_cast<size_t>(linkCount) * 24;
    dtTileCache* tc = dtAllocTileCache();
    tc->init(&cacheParams, &alloc, &copier, &process);
    for (uint32_t i = 0; i < layerCount; ++i) {
      const uint32_t size = RawU32(p + at);
      tc->addTile(p + at + 4, static_cast<int>(size), 0, nullptr);  // read in place, as ours does
      at += 4 + size;
    }
    dtNavMesh* nav = dtAllocNavMesh();
    nav->init(&navParams);
    // The tiles into one block the navmesh does not own, as ours does.
    std::vector<std::pair<size_t, uint32_t>> spans;
    size_t block = 0;
    for (uint32_t i = 0; i < tileCount; ++i) {
      const uint32_t size = RawU32(p + at);
      spans.emplace_back(at + 4, size);
      block += size;
      at += 4 + size;
    }
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(block), DT_ALLOC_PERM));
    size_t into = 0;
    for (const auto& [from, size] : spans) {
      std::memcpy(data + into, p + from, size);
      nav->addTile(data + into, static_cast<int>(size), 0, 0, nullptr);
      into += size;
    }
    tiles = nav->getMaxTiles();
    dtNavMeshQuery* q = dtAllocNavMeshQuery();
    q->init(nav, 4096);
    benchmark::DoNotOptimize(q);
    dtFreeNavMeshQuery(q);
    dtFreeNavMesh(nav);
    dtFree(data);
    dtFreeTileCache(tc);
  }
  state.counters["tiles"] = tiles;
}

// ---- Agents -------------------------------------------------------------------------------------

const Vector3& Destination(int agent, int k) {
  const auto& pts = L().points;
  return pts[(static_cast<size_t>(agent) * 37 + static_cast<size_t>(k) * 11 + 5) % pts.size()];
}
const Vector3& Start(int agent) { return L().points[(static_cast<size_t>(agent) * 53 + 1) % L().points.size()]; }

float Dist2D(const float* a, const Vector3& b) { return std::hypot(a[0] - b.x, a[2] - b.z); }

struct Stats {
  double movingSum = 0;
  int samples = 0;
  int arrivals = 0;
  void Report(benchmark::State& state) {
    state.counters["moving%"] = samples ? 100.0 * movingSum / samples : 0;
    state.counters["arrivals/s"] = static_cast<double>(arrivals) / (static_cast<double>(state.iterations()) * kDt);
  }
};

// Ours: NavMeshAgents on scene objects, stepped by the NavigationSystem as AfterUpdate does.
void AgentsOurs(benchmark::State& state, int count, ObstacleAvoidanceType avoidance) {
  Level& l = L();
  NavigationSettings settings;
  settings.maxAgents = count <= 128 ? 128 : 256;
  auto nav = std::make_shared<NavigationSystem>(settings);
  nav->AddNavMesh(NavMeshData::Build(l.input, l.params, "bench"));
  std::vector<NavMeshAgent*> agents;
  std::vector<int> legs(count, 0);
  for (int i = 0; i < count; ++i) {
    SceneObject* o = SceneObject::Create("Agent");
    o->transform()->SetPosition(Start(i));
    auto* a = o->AddComponent<NavMeshAgent>();
    a->SetRadius(kAgentRadius);
    a->SetSpeed(kAgentSpeed);
    a->SetAcceleration(kAgentAcceleration);
    a->SetObstacleAvoidanceType(avoidance);
    a->SetDestination(Destination(i, 0));
    agents.push_back(a);
  }
  Stats stats;
  auto step = [&] {
    for (int i = 0; i < count; ++i) {
      NavMeshAgent* a = agents[i];
      const Vector3 p = a->nextPosition();
      if (std::hypot(p.x - a->destination().x, p.z - a->destination().z) < 0.3f) {
        a->SetDestination(Destination(i, ++legs[i]));
        ++stats.arrivals;
      }
    }
    nav->Step(kDt);
  };
  for (int i = 0; i < 120; ++i) step();  // spread out first
  stats.arrivals = 0;
  int tick = 0;
  for (auto _ : state) {
    step();
    if ((++tick & 31) == 0) {
      int moving = 0;
      for (NavMeshAgent* a : agents) moving += glm::length(a->velocity()) > 0.5f;
      stats.movingSum += static_cast<double>(moving) / count;
      ++stats.samples;
    }
  }
  stats.Report(state);
  for (NavMeshAgent* a : agents) DestroyImmediate(a->gameObject());
}

// Raw: one dtCrowd with the same agent settings, avoidance parameters, filter and capacity.
void AgentsDetour(benchmark::State& state, int count, ObstacleAvoidanceType avoidance, bool detourDefaults) {
  Level& l = L();
  dtCrowd* crowd = dtAllocCrowd();
  crowd->init(count <= 128 ? 128 : 256, 1.0f, l.mesh->navMesh());
  const unsigned char divs[4] = {5, 5, 7, 7}, rings[4] = {2, 2, 2, 3}, depth[4] = {1, 2, 3, 3};
  const int slot = std::max(static_cast<int>(avoidance) - 1, 0);
  if (!detourDefaults) {
    dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(0);
    p.velBias = 0.5f;
    p.adaptiveDivs = divs[slot];
    p.adaptiveRings = rings[slot];
    p.adaptiveDepth = depth[slot];
    crowd->setObstacleAvoidanceParams(slot, &p);
  }
  crowd->getEditableFilter(0)->setIncludeFlags(0xff);
  dtCrowdAgentParams ap{};
  ap.radius = kAgentRadius;
  ap.height = 2.0f;
  ap.maxAcceleration = kAgentAcceleration;
  ap.maxSpeed = kAgentSpeed;
  ap.collisionQueryRange = kAgentRadius * 12.0f;
  ap.pathOptimizationRange = kAgentRadius * 30.0f;
  ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                   (avoidance != ObstacleAvoidanceType::NoObstacleAvoidance ? DT_CROWD_OBSTACLE_AVOIDANCE : 0);
  ap.obstacleAvoidanceType = static_cast<unsigned char>(detourDefaults ? 0 : slot);
  const dtNavMeshQuery* q = crowd->getNavMeshQuery();
  const float* ext = crowd->getQueryHalfExtents();
  std::vector<int> ids(count), legs(count, 0);
  std::vector<Vector3> targets(count);
  auto request = [&](int i, const Vector3& to) {
    dtPolyRef ref;
    float nearest[3];
    q->findNearestPoly(&to.x, ext, crowd->getFilter(0), &ref, nearest);
    crowd->requestMoveTarget(ids[i], ref, nearest);
    targets[i] = {nearest[0], nearest[1], nearest[2]};
  };
  for (int i = 0; i < count; ++i) {
    ids[i] = crowd->addAgent(&Start(i).x, &ap);
    request(i, Destination(i, 0));
  }
  Stats stats;
  auto step = [&] {
    for (int i = 0; i < count; ++i)
      if (Dist2D(crowd->getAgent(ids[i])->npos, targets[i]) < 0.3f) {
        request(i, Destination(i, ++legs[i]));
        ++stats.arrivals;
      }
    crowd->update(kDt, nullptr);
  };
  for (int i = 0; i < 120; ++i) step();
  stats.arrivals = 0;
  int tick = 0;
  for (auto _ : state) {
    step();
    if ((++tick & 31) == 0) {
      int moving = 0;
      for (int id : ids) {
        const float* v = crowd->getAgent(id)->vel;
        moving += std::hypot(v[0], v[2]) > 0.5f;
      }
      stats.movingSum += static_cast<double>(moving) / count;
      ++stats.samples;
    }
  }
  stats.Report(state);
  dtFreeCrowd(crowd);
}

// Collects the real time per iteration of each run to print the comparison at the end.
class ComparingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
      // Per iteration, in microseconds whatever unit the run was shown in.
      m_Times[r.run_name.function_name] = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e6;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nNavigation on a 40 x 40 m level with %d obstacles (microseconds):\n", L().obstacles);
    std::printf("%-12s %12s %12s %8s  %s\n", "what", "ours", "raw", "ratio", "goal");
    struct Pair {
      const char *name, *ours, *raw, *goal;
      double ratioGoal, oursGoal;
    };
    const Pair pairs[] = {
        {"Build", "Build/Ours", "Build/Recast", "ours < 40000 us", 0, 40000},
        {"LoadBaked", "LoadBaked/Ours", "LoadBaked/Detour", "ours < 5000 us (raw: the same file, unchecked)", 0,
         5000},
        {"Agents7", "Agents7/Ours", "Agents7/Detour", "ratio <= 1.15, ours < 40 us", 1.15, 40},
        {"Agents200", "Agents200/Ours", "Agents200/Detour", "ratio <= 1.15", 1.15, 0},
    };
    for (const Pair& p : pairs) {
      auto ours = m_Times.find(p.ours);
      auto raw = m_Times.find(p.raw);
      if (ours == m_Times.end() || raw == m_Times.end()) continue;
      const double ratio = ours->second / raw->second;
      const bool ok = (p.ratioGoal == 0 || ratio <= p.ratioGoal) && (p.oursGoal == 0 || ours->second < p.oursGoal);
      std::printf("%-12s %12.1f %12.1f %8.3f  %s: %s\n", p.name, ours->second, raw->second, ratio, p.goal,
                  ok ? "ok" : "MISSED");
    }
    if (auto carve = m_Times.find("LoadCarve8/Ours"); carve != m_Times.end())
      std::printf("%-12s %12.1f %12s %8s  ours < 5000 us: %s\n", "LoadCarve8", carve->second, "-", "-",
                  carve->second < 5000 ? "ok" : "MISSED");
    auto def = m_Times.find("Agents200/DetourDefaultAvoidance");
    if (def != m_Times.end())
      std::printf("Agents200 with Detour's default avoidance (7 divs, 2 rings, depth 5), raw: %.1f us\n", def->second);
  }

 private:
  std::map<std::string, double> m_Times;
};

}  // namespace

int main(int argc, char** argv) {
  // The loads make blocks of hundreds of kB (the file, the tile block, the query's node pool). glibc
  // serves those from mmap until a large free raises its threshold, so a case's figure changed 4x with
  // what ran before it (the filter). Fixed thresholds keep them on the heap in every run.
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
  BuildLevel();
  // Each pair runs back to back, so both sides meet the same machine conditions.
  benchmark::RegisterBenchmark("Build/Ours", BuildOurs)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Build/Recast", BuildRecast)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Collect/Ours", CollectOurs)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("LoadBaked/Ours", LoadBakedOurs)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("LoadBaked/Detour", LoadBakedDetour)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("LoadCarve8/Ours", LoadCarve8Ours)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Agents7/Ours", AgentsOurs, 7, kAvoidance7)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Agents7/Detour", AgentsDetour, 7, kAvoidance7, false)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Agents200/Ours", AgentsOurs, 200, kAvoidance200)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Agents200/Detour", AgentsDetour, 200, kAvoidance200, false)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Agents200/DetourDefaultAvoidance", AgentsDetour, 200, kAvoidance200, true)
      ->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ComparingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  Application::Shutdown();
  std::filesystem::remove_all(L().assets);
  return 0;
}
