/*
 * Keeps a list of navmesh instances, each pairing navmesh data with a crowd, and moves agents and
 * obstacles on and off them. A scene load gathers colliders and links, loads or builds the data
 * and passes it to AddNavMesh, which carves the obstacles first and then binds the waiting agents.
 * Each frame Step syncs the obstacles, retries the unbound agents and, unless time is paused, runs
 * the crowds between the agents' before and after hooks. Agents, obstacles and cuts are held as
 * raw pointers, so they must be unbound, unregistered or erased before what they point at goes.
 */
#include "engine/navigation/NavigationSystem.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <chrono>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshInstance.h"
#include "engine/navigation/NavMeshInternal.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/OffMeshLink.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

namespace Engine {
namespace {

// Set by the constructor, so the newest system wins; the destructor clears it only if it still
// points at the system being destroyed.
NavigationSystem* s_Instance = nullptr;

// Tiles rebuilt per navmesh per frame for obstacles that appear, move or go during play (one tile is
// a fraction of a millisecond; a moving machine touches two to four).
constexpr int kTileBuildsPerFrame = 8;

// Avoidance qualities Low, Medium, Good, High (crowd avoidance slots 0..3): how many velocity samples
// the adaptive sampler tries. Each step up roughly doubles the cost of an agent with neighbours.
struct AvoidancePreset {
  float velBias;
  unsigned char divs, rings, depth;
};
constexpr AvoidancePreset kAvoidance[4] = {{0.5f, 5, 2, 1}, {0.5f, 5, 2, 2}, {0.5f, 7, 2, 3}, {0.5f, 7, 3, 3}};

}  // namespace

// --- NavMeshInstance ---------------------------------------------------------------------------

NavMeshInstance::~NavMeshInstance() { dtFreeCrowd(crowd); }

// Makes and sets up the new crowd completely before it frees the old one, so a failure leaves the
// crowd and capacity as they were. Agents in the old crowd are not carried over: GrowCrowd saves
// them first and adds them again.
bool NavMeshInstance::InitCrowd(int newCapacity) {
  dtCrowd* c = dtAllocCrowd();
  if (!c || !c->init(newCapacity, maxAgentRadius, data->navMesh())) {
    dtFreeCrowd(c);
    Log::Error("{}: could not make a crowd for {} agents", data->name(), newCapacity);
    return false;
  }
  // Starting from a copy of the crowd's own slot 0 keeps its values for the fields that the
  // presets do not set.
  const dtObstacleAvoidanceParams base = *c->getObstacleAvoidanceParams(0);
  for (int i = 0; i < 4; ++i) {
    dtObstacleAvoidanceParams p = base;
    p.velBias = kAvoidance[i].velBias;
    p.adaptiveDivs = kAvoidance[i].divs;
    p.adaptiveRings = kAvoidance[i].rings;
    p.adaptiveDepth = kAvoidance[i].depth;
    c->setObstacleAvoidanceParams(i, &p);
  }
  // Slot 0 is the permanent filter with all areas and nothing excluded. The other slots are
  // written back from filters[], so slot numbers that agents hold still mean the same after the
  // crowd has grown.
  filters[0].include = kAreaFlagsMask;
  filters[0].exclude = 0;
  for (int i = 0; i < DT_CROWD_MAX_QUERY_FILTER_TYPE; ++i) {
    dtQueryFilter* f = c->getEditableFilter(i);
    f->setIncludeFlags(filters[i].include);
    f->setExcludeFlags(filters[i].exclude);
    data->ApplyAreaCosts(*f);
  }
  dtFreeCrowd(crowd);
  crowd = c;
  capacity = newCapacity;
  // The costs were just applied to the new filters, so Step need not apply them again until the
  // version changes.
  costVersion = NavMesh::AreaCostVersion();
  return true;
}

// Shares crowd filter slots by reference count: two agents with equal masks get the same slot with
// users at 2. Slot 0 matches even without users because its masks are fixed; another slot without
// users is free, and its old masks do not count.
int NavMeshInstance::AcquireFilter(uint16_t include, uint16_t exclude) {
  for (int i = 0; i < DT_CROWD_MAX_QUERY_FILTER_TYPE; ++i)
    if ((i == 0 || filters[i].users > 0) && filters[i].include == include && filters[i].exclude == exclude) {
      ++filters[i].users;
      return i;
    }
  // The search for a free slot starts at 1, so slot 0 is not overwritten and can serve as the
  // fallback below.
  for (int i = 1; i < DT_CROWD_MAX_QUERY_FILTER_TYPE; ++i)
    if (filters[i].users == 0) {
      filters[i] = {include, exclude, 1};
      dtQueryFilter* f = crowd->getEditableFilter(i);
      f->setIncludeFlags(include);
      f->setExcludeFlags(exclude);
      data->ApplyAreaCosts(*f);
      return i;
    }
  Log::Error("{}: agents use more than {} different area masks and closed links; one uses all areas instead",
             data->name(), DT_CROWD_MAX_QUERY_FILTER_TYPE);
  // The fallback counts as a use too, so the caller releases slot 0 like any other slot.
  ++filters[0].users;
  return 0;
}

// A slot out of range or already without users is ignored, so the count cannot go below zero. The
// masks stay in the slot until AcquireFilter reuses it.
void NavMeshInstance::ReleaseFilter(int slot) {
  if (slot >= 0 && slot < DT_CROWD_MAX_QUERY_FILTER_TYPE && filters[slot].users > 0) --filters[slot].users;
}

// Refreshes the unused slots as well, so that one version number can stand for the whole crowd.
void NavMeshInstance::ApplyCosts() {
  for (int i = 0; i < DT_CROWD_MAX_QUERY_FILTER_TYPE; ++i) data->ApplyAreaCosts(*crowd->getEditableFilter(i));
  costVersion = NavMesh::AreaCostVersion();
}

// --- NavigationSystem --------------------------------------------------------------------------

struct NavigationSystem::ObstacleEntry {
  // Not owned. It stays usable because the obstacle unregisters itself when it is disabled or
  // destroyed.
  NavMeshObstacle* obstacle = nullptr;
  struct Cut {
    // Not owned: RemoveNavMesh erases the cuts that point at an instance before it frees the
    // instance.
    NavMeshInstance* instance;
    uint32_t id;
  };
  std::vector<Cut> cuts;  // where it is carved now
  NavMeshCarveShape shape;  // the shape carved
  // True once the shape has been taken, even if no navmesh was there to cut; AddNavMesh relies on
  // it to carve the obstacle into a navmesh that comes later.
  bool carved = false;
};

NavigationSystem::NavigationSystem() : NavigationSystem(Settings{}) {}

NavigationSystem::NavigationSystem(const Settings& settings) : m_Settings(settings) {
  // Both settings get a floor here, since every crowd is made from them: maxAgents 0 becomes 1,
  // and GrowCrowd's doubling would get nowhere from 0.
  m_Settings.maxAgents = std::max(m_Settings.maxAgents, 1);
  m_Settings.maxAgentRadius = std::max(m_Settings.maxAgentRadius, 0.05f);
  if (s_Instance) Log::Warning("A second NavigationSystem replaces the first");
  s_Instance = this;
  SceneManager::sceneLoaded().Add({this, &NavigationSystem::OnSceneLoaded});
  // Agents enabled before the system existed join now.
  for (NavMeshAgent* agent : FindObjectsOfType<NavMeshAgent>())
    if (agent->isActiveAndEnabled()) Register(agent);
  for (NavMeshObstacle* obstacle : FindObjectsOfType<NavMeshObstacle>())
    if (obstacle->isActiveAndEnabled()) RegisterObstacle(obstacle);
}

// Agents are unbound while their crowds still exist. The loop walks a copy of each list, so it
// holds when Unbind changes the list itself.
NavigationSystem::~NavigationSystem() {
  SceneManager::sceneLoaded().Remove({this, &NavigationSystem::OnSceneLoaded});
  for (auto& inst : m_Instances)
    for (NavMeshAgent* a : std::vector<NavMeshAgent*>(inst->agents)) a->Unbind();
  // No uncarving is needed, because the navmeshes that hold the cuts go on the next line.
  m_Obstacles.clear();
  m_Instances.clear();
  if (s_Instance == this) s_Instance = nullptr;
}

NavigationSystem* NavigationSystem::Instance() { return s_Instance; }

NavigationSystem* NavigationSystem::Install(const Settings& settings) {
  // An installed system is returned as it is, and the settings passed here are then ignored.
  if (auto* existing = Application::GetSystem<NavigationSystem>()) return existing;
  auto system = std::make_shared<NavigationSystem>(settings);
  Application::AddSystem(system);
  return system.get();
}

// Same order as in the destructor: agents let go of their crowds before the instances are freed.
// The waiting agents and obstacle entries are only forgotten, as nothing in a crowd refers to
// them.
void NavigationSystem::Shutdown() {
  for (auto& inst : m_Instances)
    for (NavMeshAgent* a : std::vector<NavMeshAgent*>(inst->agents)) a->Unbind();
  m_Instances.clear();
  m_Unbound.clear();
  m_Obstacles.clear();
}

void NavigationSystem::AfterUpdate() { Step(Time::deltaTime()); }

void NavigationSystem::Step(float dt) {
  // Obstacles are carved while paused too: the navmesh should be right when time goes on.
  SyncObstacles(kTileBuildsPerFrame);
  // TryBind erases an agent from m_Unbound when it succeeds, so the loop walks a copy.
  if (!m_Unbound.empty() && !m_Instances.empty())
    for (NavMeshAgent* a : std::vector<NavMeshAgent*>(m_Unbound)) TryBind(a, true);
  // Written as a negated test so that a NaN step is refused along with zero and negative ones.
  if (!(dt > 0.0f)) return;  // paused: nothing moves
  for (auto& inst : m_Instances) {
    if (inst->agents.empty()) continue;
    // Area costs are global and versioned, and each crowd catches up just before it moves. A
    // navmesh without agents is skipped above and catches up once it has some.
    if (inst->costVersion != NavMesh::AreaCostVersion()) inst->ApplyCosts();
    auto& agents = inst->agents;
    // All agents of the crowd are prepared before the update, because the crowd steers them
    // together and looks at neighbours; results are read back only when the whole crowd has moved.
    for (size_t i = 0; i < agents.size(); ++i) agents[i]->BeforeCrowdStep(dt);
    inst->crowd->update(dt, nullptr);
    for (size_t i = 0; i < agents.size(); ++i) agents[i]->AfterCrowdStep(dt);
  }
}

int NavigationSystem::agentCount() const {
  int n = 0;
  for (auto& inst : m_Instances) n += static_cast<int>(inst->agents.size());
  return n;
}

// --- Navmeshes ---------------------------------------------------------------------------------

NavMeshData* NavigationSystem::AddNavMesh(std::unique_ptr<NavMeshData> data, Scene* owner) {
  // Takes ownership of the data. It returns null, and the data is freed, when no crowd can be made
  // for it.
  if (!data) return nullptr;
  auto inst = std::make_unique<NavMeshInstance>();
  inst->data = std::move(data);
  inst->owner = owner;
  inst->maxAgentRadius = m_Settings.maxAgentRadius;
  if (!inst->InitCrowd(m_Settings.maxAgents)) return nullptr;
  const dtNavMesh* nav = inst->data->navMesh();
  // Stores two points per link, start then end, so link 3 has its ends at 6 and 7. A link without
  // a connection in the mesh falls back to its source points, which keeps the indices in step.
  for (int i = 0; i < inst->data->linkCount(); ++i) {
    const NavMeshData::Link& l = inst->data->link(i);
    const dtOffMeshConnection* con = l.polyRef ? nav->getOffMeshConnectionByRef(l.polyRef) : nullptr;
    inst->linkEnds.push_back(con ? Vector3(con->pos[0], con->pos[1], con->pos[2]) : l.source.start);
    inst->linkEnds.push_back(con ? Vector3(con->pos[3], con->pos[4], con->pos[5]) : l.source.end);
  }
  NavMeshData* raw = inst->data.get();
  // The instance lives on the heap, so this reference stays good after the pointer moves into the
  // vector and when the vector grows.
  NavMeshInstance& added = *inst;
  m_Instances.push_back(std::move(inst));
  // Obstacles already in place (a floor's machines) are carved before anything asks for a path.
  for (auto& entry : m_Obstacles)
    if (entry->carved) CarveInto(*entry, added);
  // This pass skips obstacles that are carved and have not moved, which is why the loop above had
  // to cut those into the new navmesh. The 0 lifts the tile limit, so the mesh is finished before
  // agents join it.
  SyncObstacles(0);
  // Agents waiting for a navmesh (those of a scene that just loaded) join now, so their Start can
  // already set destinations.
  for (NavMeshAgent* a : std::vector<NavMeshAgent*>(m_Unbound)) TryBind(a, false);
  return raw;
}

// Agents that are still enabled go back to the waiting list, from which Step can bind them to
// another navmesh. Data that is not in the list is ignored.
void NavigationSystem::RemoveNavMesh(NavMeshData* data) {
  for (auto it = m_Instances.begin(); it != m_Instances.end(); ++it) {
    if ((*it)->data.get() != data) continue;
    for (NavMeshAgent* a : std::vector<NavMeshAgent*>((*it)->agents)) {
      a->Unbind();
      if (a->isActiveAndEnabled()) m_Unbound.push_back(a);
    }
    for (auto& entry : m_Obstacles)
      std::erase_if(entry->cuts, [&](const ObstacleEntry::Cut& c) { return c.instance == it->get(); });
    // Agents and cuts no longer point at the instance, so it can be freed. The iterator is invalid
    // after this, hence the return.
    m_Instances.erase(it);
    return;
  }
}

std::vector<NavMeshData*> NavigationSystem::NavMeshes() const {
  std::vector<NavMeshData*> out;
  out.reserve(m_Instances.size());
  for (auto& inst : m_Instances) out.push_back(inst->data.get());
  return out;
}

void NavigationSystem::SceneUnloading(Scene& scene) {
  // Collected first because RemoveNavMesh erases from m_Instances, which would break a loop over
  // it.
  std::vector<NavMeshData*> doomed;
  for (auto& inst : m_Instances)
    if (inst->owner == &scene) doomed.push_back(inst->data.get());
  for (NavMeshData* d : doomed) RemoveNavMesh(d);
}

void NavigationSystem::OnSceneLoaded(Scene* scene) {
  if (scene) BuildSceneNavMeshes(*scene);
}

namespace {

// What a surface's navmesh is made from, gathered in one walk over the scene's objects.
struct SceneNavInput {
  std::vector<const Collider*> colliders;  // static, solid, on the surface's layers, not carved; by instance id
  std::vector<OffMeshLink*> links;         // every link, inactive ones too, in hierarchy order
};

SceneNavInput GatherSceneNavInput(Scene& scene, const NavMeshSurface& surface) {
  SceneNavInput in;
  // Filtered after the walk, not during it: a collider may be listed before the carving obstacle
  // on its own object, when carvers does not know that object yet.
  std::vector<const Collider*> candidates;
  std::vector<const SceneObject*> carvers;  // objects with an enabled carving obstacle
  for (SceneObject* root : scene.GetRootGameObjects())
    root->VisitHierarchy(true, [&](const SceneObject* o) {
      for (const auto& owned : o->components()) {
        Component* c = owned.get();
        if (c->IsDestroyRequested()) continue;
        if (const auto* collider = dynamic_cast<const Collider*>(c)) candidates.push_back(collider);
        else if (auto* link = dynamic_cast<OffMeshLink*>(c)) in.links.push_back(link);
        else if (const auto* ob = dynamic_cast<const NavMeshObstacle*>(c); ob && ob->m_Carve && ob->enabled())
          carvers.push_back(o);
      }
      return true;
    });
  // The scene's static, solid colliders in the world (Physics::CollectStaticGeometry's choice), less
  // those on or under a carving obstacle: they are carved instead.
  const auto carved = [&](const SceneObject* o) {
    // Climbs from the collider's object to the root, so an obstacle on a cart also leaves out the
    // colliders of its wheels. Without carvers the climb is skipped.
    for (; o && !carvers.empty(); o = o->Parent())
      if (std::find(carvers.begin(), carvers.end(), o) != carvers.end()) return true;
    return false;
  };
  for (const Collider* c : candidates) {
    if (!c->IsInWorld() || c->isTrigger() || c->attachedRigidbody()) continue;
    // One bit per layer: layer 3 tests bit value 8. The default mask of -1 has all 32 bits set and
    // lets every layer through; the layer must be in 0..31 for the shift.
    if (!(static_cast<uint32_t>(surface.m_LayerMask) & (1u << c->gameObject()->layer()))) continue;
    if (carved(c->gameObject())) continue;
    in.colliders.push_back(c);
  }
  // The hash and the triangle order both follow this list, so it is sorted by id to be independent
  // of the order of objects in the hierarchy.
  std::sort(in.colliders.begin(), in.colliders.end(),
            [](const Collider* x, const Collider* y) { return x->GetInstanceID() < y->GetInstanceID(); });
  return in;
}

// Stands for the colliders' triangles in the input hash. A collider's triangles are made from its kind,
// its shape fields and its place in the world (its shape at the object's absolute scale, turned by the
// object's rotation and placed by its world matrix), so those are hashed instead: a few dozen values
// per collider where the triangles cost a convex hull each. A collider of another kind is hashed by
// its triangles.
uint64_t HashColliders(const std::vector<const Collider*>& colliders) {
  NavMeshHasher h;
  // List lengths are hashed ahead of their elements, here and below, so that values cannot pass
  // from one list to the next and still give the same sequence.
  h.U32(static_cast<uint32_t>(colliders.size()));
  std::vector<Vector3> vertices;
  std::vector<int> indices;
  for (const Collider* c : colliders) {
    const Transform* t = c->transform();
    const Matrix4x4& m = t->localToWorldMatrix();
    for (int col = 0; col < 4; ++col)
      for (int row = 0; row < 4; ++row) h.F32(m[col][row]);
    const Quaternion q = t->rotation();
    for (float f : {q.x, q.y, q.z, q.w}) h.F32(f);
    h.Vec(t->lossyScale());
    // Compares the exact type. A class derived from BoxCollider may make other triangles, so it
    // must take the last branch, where a dynamic_cast would have treated it as a plain box.
    const std::type_info& type = typeid(*c);
    if (type == typeid(BoxCollider)) {
      const auto* b = static_cast<const BoxCollider*>(c);
      // Each kind starts with its own number, 0 for the triangle fallback, so colliders of
      // different kinds with equal field values hash differently. Changing a number or the order
      // of the fields changes the hash, and existing bakes stop matching.
      h.U32(1);
      h.Vec(b->m_Center);
      h.Vec(b->m_Size);
    } else if (type == typeid(SphereCollider)) {
      const auto* sp = static_cast<const SphereCollider*>(c);
      h.U32(2);
      h.Vec(sp->m_Center);
      h.F32(sp->m_Radius);
    } else if (type == typeid(CapsuleCollider)) {
      const auto* cap = static_cast<const CapsuleCollider*>(c);
      h.U32(3);
      h.Vec(cap->m_Center);
      h.F32(cap->m_Radius);
      h.F32(cap->m_Height);
      h.U32(static_cast<uint32_t>(cap->m_Direction));
    } else if (type == typeid(MeshCollider)) {
      const auto* mesh = static_cast<const MeshCollider*>(c);
      h.U32(4);
      h.U32(static_cast<uint32_t>(mesh->m_Vertices.size()));
      for (const Vector3& v : mesh->m_Vertices) h.Vec(v);
      h.U32(static_cast<uint32_t>(mesh->m_Indices.size()));
      for (int i : mesh->m_Indices) h.U32(static_cast<uint32_t>(i));
    } else {
      // The two buffers are shared by the colliders of this branch to save allocations, so they
      // must be emptied each time.
      vertices.clear();
      indices.clear();
      c->AppendTriangles(vertices, indices);
      h.U32(0);
      h.U32(static_cast<uint32_t>(vertices.size()));
      for (const Vector3& v : vertices) h.Vec(v);
      h.U32(static_cast<uint32_t>(indices.size()));
      for (int i : indices) h.U32(static_cast<uint32_t>(i));
    }
  }
  return h.value();
}

void AddTriangles(const std::vector<const Collider*>& colliders, NavMeshBuildInput& input) {
  for (const Collider* c : colliders) c->AppendTriangles(input.vertices, input.indices);
}

// Fills in the hash and the links but no triangles; AddTriangles does that separately, because
// matching a bake does not need them.
NavMeshBuildInput CollectSceneInput(Scene& scene, const SceneNavInput& parts) {
  NavMeshBuildInput input;
  input.sourceHash = HashColliders(parts.colliders);
  input.links.reserve(parts.links.size());
  for (OffMeshLink* link : parts.links) {
    NavMeshLinkSource l;
    l.start = link->startPosition();
    l.end = link->endPosition();
    l.biDirectional = link->m_BiDirectional;
    l.area = link->m_Area;
    l.kind = link->m_Kind;
    l.activated = link->IsOpen();
    // Identifies the link later: RefreshLink looks it up by its component.
    l.component = link;
    l.name = link->gameObject()->name();
    if (l.area < 0 || l.area >= NavMesh::kMaxAreas)
      Log::Error("Scene '{}': OffMeshLink on '{}' has area {}, not one of the areas 0..{}; it is not usable",
                 scene.name(), l.name, l.area, NavMesh::kMaxAreas - 1);
    // A link with a bad area is still added after the error, so the list keeps one entry per link
    // component.
    input.links.push_back(std::move(l));
  }
  return input;
}

}  // namespace

NavMeshBuildInput NavigationSystem::CollectInput(Scene& scene, const NavMeshSurface& surface, bool withTriangles) {
  const SceneNavInput parts = GatherSceneNavInput(scene, surface);
  NavMeshBuildInput input = CollectSceneInput(scene, parts);
  // Uses the same collider list as the hash, so the hash and the triangles describe the same
  // geometry.
  if (withTriangles) AddTriangles(parts.colliders, input);
  return input;
}

void NavigationSystem::BuildSceneNavMeshes(Scene& scene) {
  // Inactive surfaces are included as well, as the true argument asks.
  std::vector<NavMeshSurface*> surfaces;
  for (SceneObject* root : scene.GetRootGameObjects())
    for (NavMeshSurface* s : root->GetComponentsInChildren<NavMeshSurface>(true)) surfaces.push_back(s);
  for (size_t i = 0; i < surfaces.size(); ++i) {
    const NavMeshSurface& surface = *surfaces[i];
    const auto start = std::chrono::steady_clock::now();
    // A lone surface in scene Plant gives the name "Plant"; two give "Plant#0" and "Plant#1".
    const std::string name = surfaces.size() == 1 ? scene.name() : scene.name() + "#" + std::to_string(i);
    // The bake is matched without the triangles; they are made only if the mesh must be built.
    const SceneNavInput parts = GatherSceneNavInput(scene, surface);
    const NavMeshBuildInput input = CollectSceneInput(scene, parts);
    NavMeshBakeStatus status = NavMeshBakeStatus::Missing;
    // An empty path stands for a surface that does not use its bake. The callback runs inside this
    // call, so capturing parts by reference is fine.
    auto data = LoadOrBuildNavMesh(surface.m_UseBake ? surface.BakePath(scene) : std::string(), input,
                                   surface.BuildParams(), name, &status,
                                   [&](NavMeshBuildInput& in) { AddTriangles(parts.colliders, in); });
    // Recorded before the null check, so a failed surface shows too; with several surfaces the
    // last one is what remains.
    m_LastBakeStatus = status;
    if (!data) continue;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    Log::Debug("Navmesh of '{}': {} polygons, {} links, {} in {:.1f} ms", name, data->polygonCount(),
               data->linkCount(), status == NavMeshBakeStatus::Loaded ? "loaded from the bake" : "built", ms);
    AddNavMesh(std::move(data), &scene);
  }
}

// A navmesh that does not contain the link gives a negative index and is left alone.
void NavigationSystem::RefreshLink(const OffMeshLink* link, bool open) {
  for (auto& inst : m_Instances) {
    const int i = inst->data->FindLink(link);
    if (i >= 0) inst->data->SetLinkOpen(i, open);
  }
}

// --- Obstacles ---------------------------------------------------------------------------------

void NavigationSystem::RegisterObstacle(NavMeshObstacle* obstacle) {
  // A second registration is ignored, so an obstacle has one entry and is not cut twice.
  for (auto& e : m_Obstacles)
    if (e->obstacle == obstacle) return;
  auto entry = std::make_unique<ObstacleEntry>();
  entry->obstacle = obstacle;
  m_Obstacles.push_back(std::move(entry));
  // Carved at the next frame hook, or when a navmesh appears (a scene load) if that comes first.
}

// May be called twice for one obstacle, from OnDisable and then OnDestroy; the second call finds
// no entry and does nothing.
void NavigationSystem::UnregisterObstacle(NavMeshObstacle* obstacle) {
  for (auto it = m_Obstacles.begin(); it != m_Obstacles.end(); ++it)
    if ((*it)->obstacle == obstacle) {
      // The cut ids are stored in the entry, so the cuts must be withdrawn before it is erased.
      // The tiles are rebuilt by a later SyncObstacles.
      Uncarve(**it);
      m_Obstacles.erase(it);
      return;
    }
}

void NavigationSystem::CarveInto(ObstacleEntry& e, NavMeshInstance& inst) {
  // An obstacle cuts the navmeshes of its own scene (and those that belong to no scene).
  const Scene* scene = e.obstacle->transform()->root()->gameObject()->scene();
  if (inst.owner && inst.owner != scene) return;
  // Uses the stored shape, not the obstacle's present one, so all navmeshes are cut with the shape
  // that later movement is measured against. An id of 0 means there is no cut to remember.
  const uint32_t id = inst.data->AddObstacle(e.shape, e.obstacle->gameObject()->name());
  if (id) e.cuts.push_back({&inst, id});
}

void NavigationSystem::Uncarve(ObstacleEntry& e) {
  for (const ObstacleEntry::Cut& c : e.cuts) c.instance->data->RemoveObstacle(c.id);
  e.cuts.clear();
  e.carved = false;
}

// Works in two passes: the first brings the list of cuts in line with the obstacles, the second
// rebuilds tiles. With a limit, the rebuilding can spread over several frames.
void NavigationSystem::SyncObstacles(int maxTileBuilds) {
  for (auto& entry : m_Obstacles) {
    ObstacleEntry& e = *entry;
    if (!e.obstacle->carving()) {
      if (e.carved) Uncarve(e);
      continue;
    }
    const NavMeshCarveShape now = e.obstacle->WorldShape();
    if (e.carved) {
      // Compares with the shape last carved, not last frame's, so slow movement adds up. With a
      // threshold of 0.1 and 0.04 per frame, the distances 0.04 and 0.08 are let pass and 0.12
      // causes a new cut.
      const NavMeshCarveShape& was = e.shape;
      const float threshold = std::max(e.obstacle->m_MoveThreshold, 0.0f);
      const bool same = now.box == was.box && glm::distance(now.center, was.center) <= threshold &&
                        glm::all(glm::lessThanEqual(glm::abs(now.halfExtents - was.halfExtents), Vector3(1e-3f))) &&
                        std::abs(now.yaw - was.yaw) <= 1e-3f && std::abs(now.radius - was.radius) <= 1e-3f &&
                        std::abs(now.height - was.height) <= 1e-3f;
      if (same) continue;
      // The old cuts go first; otherwise their ids would be lost and the old hole would stay
      // beside the new one.
      Uncarve(e);
    }
    // Must be set before CarveInto, which reads it.
    e.shape = now;
    e.carved = true;
    for (auto& inst : m_Instances) CarveInto(e, *inst);
  }
  // Runs even when no obstacle changed in this call, because tiles may be left over from an
  // earlier limit or from an obstacle that has since unregistered.
  for (auto& inst : m_Instances)
    if (!inst->data->obstaclesUpToDate()) inst->data->UpdateObstacles(maxTileBuilds);
}

void NavigationSystem::UpdateObstaclesNow() { SyncObstacles(0); }

// --- Agents ------------------------------------------------------------------------------------

void NavigationSystem::Register(NavMeshAgent* agent) {
  // An agent is either bound or in the waiting list once, so registering it again changes nothing.
  if (agent->m_Instance || std::find(m_Unbound.begin(), m_Unbound.end(), agent) != m_Unbound.end()) return;
  // No warning yet: the navmesh may still be about to load. Step warns if the agent stays off the
  // mesh once there is one.
  if (!TryBind(agent, false)) m_Unbound.push_back(agent);
}

void NavigationSystem::Unregister(NavMeshAgent* agent) {
  std::erase(m_Unbound, agent);
  if (agent->m_Instance) agent->Unbind();
}

bool NavigationSystem::TryBind(NavMeshAgent* agent, bool warn) {
  if (agent->m_Instance) return true;
  // The search starts at the agent's foot: an object at y = 1.5 with a base offset of 0.5 searches
  // around y = 1.0.
  const Vector3 at = agent->transform()->position() - Vector3(0, agent->m_BaseOffset, 0);
  // Takes the first navmesh in the list with a usable polygon in reach, even if a later one is
  // nearer.
  for (auto& inst : m_Instances) {
    dtQueryFilter filter;
    // Searching with the agent's own area mask keeps it from being placed on an area it may not
    // use.
    inst->data->MakeFilter(agent->m_AreaMask, 0, filter);
    uint32_t ref;
    Vector3 nearest;
    if (!inst->data->FindNearest(at, inst->data->queryExtents(), filter, ref, nearest)) continue;
    dtCrowdAgentParams params{};
    params.radius = std::max(agent->m_Radius, 0.01f);
    params.height = std::max(agent->m_Height, 0.01f);
    int index = inst->crowd->addAgent(&nearest.x, &params);
    // A refused agent is taken as a sign that the crowd is full, so it is tried once more after
    // growing. If that fails too, the agent stays unbound and other navmeshes are not tried.
    if (index < 0 && GrowCrowd(*inst)) index = inst->crowd->addAgent(&nearest.x, &params);
    if (index < 0) return false;
    agent->m_Instance = inst.get();
    agent->m_CrowdIndex = index;
    // The agent starts on the shared slot 0 and is counted there, so that the slot can be released
    // in the usual way when its filter changes.
    agent->m_FilterSlot = 0;
    inst->filters[0].users++;
    inst->agents.push_back(agent);
    // Changes m_Unbound, so callers that go through that list must walk a copy.
    std::erase(m_Unbound, agent);
    // The crowd snapped the agent with its own search box: put it exactly where we found the mesh.
    agent->PlaceAt(ref, nearest);
    agent->RefreshFilter();
    agent->WriteTransform(0.0f);
    return true;
  }
  // Warns once per agent, and only when a navmesh exists; otherwise a waiting agent would log in
  // every frame.
  if (warn && !agent->m_WarnedOffMesh && !m_Instances.empty()) {
    agent->m_WarnedOffMesh = true;
    Log::Warning("NavMeshAgent '{}' at ({:.2f}, {:.2f}, {:.2f}) is not close enough to a navmesh; it joins one "
                 "when it gets near",
                 agent->name(), at.x, at.y, at.z);
  }
  return false;
}

// Moves all agents of an instance to a crowd of twice the capacity, for example from 128 to 256.
// Agents keep their objects and filter slots but get new crowd indices.
bool NavigationSystem::GrowCrowd(NavMeshInstance& inst) {
  struct Saved {
    NavMeshAgent* agent;
    Vector3 position, velocity;
    unsigned char state;
  };
  std::vector<Saved> saved;
  for (NavMeshAgent* a : inst.agents) {
    // Values are copied out, because this pointer leads into the old crowd, which InitCrowd frees.
    const dtCrowdAgent* ag = inst.crowd->getAgent(a->m_CrowdIndex);
    saved.push_back({a, {ag->npos[0], ag->npos[1], ag->npos[2]}, {ag->vel[0], ag->vel[1], ag->vel[2]}, ag->state});
  }
  // On failure the old crowd is still in place and the agents' indices remain valid.
  if (!inst.InitCrowd(inst.capacity * 2)) return false;
  Log::Debug("{}: crowd grown to {} agents", inst.data->name(), inst.capacity);
  for (const Saved& s : saved) {
    dtCrowdAgentParams params{};
    params.radius = std::max(s.agent->m_Radius, 0.01f);
    params.height = std::max(s.agent->m_Height, 0.01f);
    s.agent->m_CrowdIndex = inst.crowd->addAgent(&s.position.x, &params);
    dtCrowdAgent* ag = inst.crowd->getEditableAgent(s.agent->m_CrowdIndex);
    // A newly added crowd agent starts at rest, so its velocity is put back to keep it moving
    // through the change.
    ag->vel[0] = s.velocity.x;
    ag->vel[1] = s.velocity.y;
    ag->vel[2] = s.velocity.z;
    // Called when the new index and velocity are in place, so the agent can restore the rest of
    // its crowd state.
    s.agent->AfterMigration();
  }
  return true;
}

}  // namespace Engine
