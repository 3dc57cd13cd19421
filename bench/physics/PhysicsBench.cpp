// Physics queries through the engine layer against the same Bullet call made directly, side by side on
// one 200-collider level: Raycast vs rayTest + ClosestRayResultCallback, SphereCast / CapsuleCast vs
// convexSweepTest + ClosestConvexResultCallback, OverlapSphere vs contactTest. The raw side gets its
// shapes and transforms prepared outside the timed loop; ours builds them from the query arguments.
// The summary after the table gives both times and the ratio for each query (goal: at most 1.15).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/support/RatioReporter.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace Engine;

namespace {

// Builds one level and a set of prepared queries, then times four physics queries, each through
// the engine's Physics calls and as a direct call on the Bullet world that the engine uses. Both
// sides of a pair read the same Query entries from the shared Level behind L(), so the ratio
// compares like work. BuildLevel has to run before any benchmark, because it fills the queries and
// the world pointer that the timed loops use without checking. The reporter pairs the timings by
// benchmark name once the runs are over.
constexpr int kQueries = 64;  // cycled through, so branch patterns are not one query repeated

// Holds one query in two forms, engine arguments first and Bullet arguments after. BuildLevel
// derives both from the same origin, direction and distance, so a change to one form needs the
// same change in the other.
struct Query {
  Vector3 origin, direction, point2;
  float distance;
  btVector3 from, to;              // ray
  btTransform sweepFrom, sweepTo;  // sphere sweep
  // Transforms place the capsule by its centre, while the engine call takes the two ends of its
  // inner segment.
  btTransform capsuleFrom, capsuleTo;
};

struct Level {
  std::vector<Query> queries;
  // Borrowed from PhysicsWorld and never deleted here.
  btDiscreteDynamicsWorld* world = nullptr;
  btSphereShape sphere{0.4f};
  // Bullet's height is the distance between the two end-sphere centres, not the full length, so
  // 1.0 matches the gap between origin and point2; the whole capsule is 1.8 tall.
  btCapsuleShape capsule{0.4f, 1.0f};
  btCollisionObject overlapObject;
  int colliders = 0;
};

Level& L() {
  static Level level;
  return level;
}

// A floor, 150 static boxes (walls, pillars, crates), 30 kinematic characters with capsules and 19
// resting dynamic balls: 200 colliders over a 60 x 60 floor.
void BuildLevel() {
  ApplicationOptions options;
  options.seed = 7;
  Application::Initialize(options);
  SceneManager::SetActiveScene(SceneManager::CreateScene("BenchLevel"));
  auto place = [](const char* name, const Vector3& p) {
    SceneObject* o = SceneObject::Create(name);
    o->transform()->SetPosition(p);
    return o;
  };
  // One unit thick and centred at y = -0.5, which puts the top of the floor at y = 0.
  place("Floor", Vector3(0, -0.5f, 0))->AddComponent<BoxCollider>()->SetSize(Vector3(60, 1, 60));
  for (int i = 0; i < 150; ++i) {
    Vector3 size(Random::Range(0.5f, 4.0f), Random::Range(0.5f, 3.0f), Random::Range(0.5f, 4.0f));
    // Half the height as centre stands the box on the floor: a box 3 high is centred at y = 1.5
    // and spans 0 to 3. The rotation below is about the vertical axis only, so the base stays
    // flat.
    SceneObject* o = place("Box", Vector3(Random::Range(-28.0f, 28.0f), size.y * 0.5f, Random::Range(-28.0f, 28.0f)));
    o->transform()->SetRotation(Euler(0, Random::Range(0.0f, 90.0f), 0));
    o->AddComponent<BoxCollider>()->SetSize(size);
  }
  for (int i = 0; i < 30; ++i) {
    SceneObject* o = place("Character", Vector3(Random::Range(-28.0f, 28.0f), 1.0f, Random::Range(-28.0f, 28.0f)));
    o->AddComponent<Rigidbody>()->SetIsKinematic(true);
    o->AddComponent<CapsuleCollider>();
  }
  for (int i = 0; i < 19; ++i) {
    SceneObject* o = place("Ball", Vector3(Random::Range(-28.0f, 28.0f), 0.5f, Random::Range(-28.0f, 28.0f)));
    o->AddComponent<Rigidbody>();
    o->AddComponent<SphereCollider>();
  }
  // Simulates one second (50 x 0.02) so the dynamic balls can settle before anything is timed; the
  // benchmarks themselves never tick the world.
  for (int i = 0; i < 50; ++i) Application::Tick(0.02f);

  Level& l = L();
  l.world = PhysicsWorld::Instance()->bulletWorld();
  l.colliders = PhysicsWorld::Instance()->colliderCount();
  l.overlapObject.setCollisionShape(&l.sphere);
  for (int i = 0; i < kQueries; ++i) {
    Query q;
    // Starts lie within 25 of the centre, inside the floor's half width of 30. The lowest start,
    // 0.6, keeps a 0.4 sphere 0.2 clear of the floor.
    q.origin = Vector3(Random::Range(-25.0f, 25.0f), Random::Range(0.6f, 2.0f), Random::Range(-25.0f, 25.0f));
    float angle = Random::Range(0.0f, 2.0f * Mathf::PI);
    q.direction = Vector3(std::cos(angle), Random::Range(-0.1f, 0.05f), std::sin(angle));
    // The horizontal part already has length 1, so the vector is never zero here. With unit
    // length, the end point computed below lies exactly distance away, which makes Bullet's
    // from/to pair cover the same path as direction plus distance.
    q.direction = glm::normalize(q.direction);
    q.distance = Random::Range(5.0f, 25.0f);
    q.point2 = q.origin + Vector3(0, 1.0f, 0);
    q.from = btVector3(q.origin.x, q.origin.y, q.origin.z);
    Vector3 end = q.origin + q.direction * q.distance;
    q.to = btVector3(end.x, end.y, end.z);
    q.sweepFrom = btTransform(btQuaternion::getIdentity(), q.from);
    q.sweepTo = btTransform(btQuaternion::getIdentity(), q.to);
    // With origin at y = 1 and point2 at y = 2, the capsule's centre is at y = 1.5.
    Vector3 mid = (q.origin + q.point2) * 0.5f;
    q.capsuleFrom = btTransform(btQuaternion::getIdentity(), btVector3(mid.x, mid.y, mid.z));
    Vector3 midEnd = mid + q.direction * q.distance;
    q.capsuleTo = btTransform(btQuaternion::getIdentity(), btVector3(midEnd.x, midEnd.y, midEnd.z));
    l.queries.push_back(q);
  }
}

// ---- Raycast ----

void RaycastOurs(benchmark::State& state) {
  Level& l = L();
  size_t i = 0, hits = 0;
  RaycastHit hit;
  for (auto _ : state) {
    const Query& q = l.queries[i++ % kQueries];
    hits += Physics::Raycast(q.origin, q.direction, hit, q.distance, Physics::AllLayers);
    benchmark::DoNotOptimize(hit);
  }
  // A check that both sides do the same work: 48 hits in 64 iterations gives 75. The two sides may
  // run different iteration counts, so a run ending partway through the query cycle can shift the
  // figure slightly.
  state.counters["hit%"] = 100.0 * static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void RaycastBullet(benchmark::State& state) {
  Level& l = L();
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    const Query& q = l.queries[i++ % kQueries];
    // A fresh callback for each query, since it remembers the closest hit fraction so far; a
    // reused one would reject later hits that lie farther along their rays.
    btCollisionWorld::ClosestRayResultCallback cb(q.from, q.to);
    l.world->rayTest(q.from, q.to, cb);
    hits += cb.hasHit();
    benchmark::DoNotOptimize(cb.m_hitPointWorld);
  }
  state.counters["hit%"] = 100.0 * static_cast<double>(hits) / static_cast<double>(state.iterations());
}

// ---- SphereCast ----

void SphereCastOurs(benchmark::State& state) {
  Level& l = L();
  size_t i = 0, hits = 0;
  RaycastHit hit;
  for (auto _ : state) {
    const Query& q = l.queries[i++ % kQueries];
    // The radius must equal that of Level::sphere, or the two sides sweep different shapes.
    hits += Physics::SphereCast(q.origin, 0.4f, q.direction, hit, q.distance, Physics::AllLayers);
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit%"] = 100.0 * static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void SphereCastBullet(benchmark::State& state) {
  Level& l = L();
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    const Query& q = l.queries[i++ % kQueries];
    // The callback only stores these two points; the path swept comes from the transforms passed
    // to convexSweepTest.
    btCollisionWorld::ClosestConvexResultCallback cb(q.from, q.to);
    l.world->convexSweepTest(&l.sphere, q.sweepFrom, q.sweepTo, cb);
    hits += cb.hasHit();
    benchmark::DoNotOptimize(cb.m_hitPointWorld);
  }
  state.counters["hit%"] = 100.0 * static_cast<double>(hits) / static_cast<double>(state.iterations());
}

// ---- CapsuleCast ----

void CapsuleCastOurs(benchmark::State& state) {
  Level& l = L();
  size_t i = 0, hits = 0;
  RaycastHit hit;
  for (auto _ : state) {
    const Query& q = l.queries[i++ % kQueries];
    // Segment ends and radius together describe the same shape as Level::capsule.
    hits += Physics::CapsuleCast(q.origin, q.point2, 0.4f, q.direction, hit, q.distance, Physics::AllLayers);
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit%"] = 100.0 * static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void CapsuleCastBullet(benchmark::State& state) {
  Level& l = L();
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    const Query& q = l.queries[i++ % kQueries];
    btCollisionWorld::ClosestConvexResultCallback cb(q.capsuleFrom.getOrigin(), q.capsuleTo.getOrigin());
    l.world->convexSweepTest(&l.capsule, q.capsuleFrom, q.capsuleTo, cb);
    hits += cb.hasHit();
    benchmark::DoNotOptimize(cb.m_hitPointWorld);
  }
  state.counters["hit%"] = 100.0 * static_cast<double>(hits) / static_cast<double>(state.iterations());
}

// ---- OverlapSphere ----

void OverlapSphereOurs(benchmark::State& state) {
  Level& l = L();
  size_t i = 0, found = 0;
  Collider* results[16];
  for (auto _ : state) {
    const Query& q = l.queries[i++ % kQueries];
    // The centre is 0.5 below the query origin, so it lies between 0.1 and 1.5 high, and a radius
    // of 1.5 reaches the floor in each query. OverlapSphereBullet repeats both numbers and must
    // stay in step.
    found += static_cast<size_t>(Physics::OverlapSphere(q.origin - Vector3(0, 0.5f, 0), 1.5f, results, 16));
    benchmark::DoNotOptimize(results);
  }
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

// Bullet calls addSingleResult once per contact point, so one collider may be counted several
// times. That is why the raw side reports "points" and not "found"; the two counters are not
// expected to match.
struct CountContacts : btCollisionWorld::ContactResultCallback {
  int points = 0;
  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper*,
                           int, int) override {
    ++points;
    return 0;
  }
};

void OverlapSphereBullet(benchmark::State& state) {
  Level& l = L();
  size_t i = 0, found = 0;
  btSphereShape sphere(1.5f);
  l.overlapObject.setCollisionShape(&sphere);
  for (auto _ : state) {
    const Query& q = l.queries[i++ % kQueries];
    // Only the position moves between queries; the object is passed straight to contactTest and is
    // not added to the world.
    l.overlapObject.getWorldTransform().setOrigin(q.from - btVector3(0, 0.5f, 0));
    CountContacts cb;
    l.world->contactTest(&l.overlapObject, cb);
    found += static_cast<size_t>(cb.points);
    benchmark::DoNotOptimize(cb.points);
  }
  state.counters["points"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

// Collects the real time per iteration of each run to print the comparison at the end.
class ComparingReporter : public LiftBench::FastestRunReporter {
 public:
  // The base class finishes its table first, then the summary follows. Times are looked up by the
  // names registered in main, so a renamed benchmark loses its row without any message.
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nQueries on a %d-collider level (time per query, ns):\n", L().colliders);
    std::printf("%-14s %12s %12s %8s\n", "query", "ours", "Bullet", "ratio");
    for (const char* q : {"Raycast", "SphereCast", "CapsuleCast", "OverlapSphere"}) {
      auto ours = m_Times.find(std::string(q) + "/Ours");
      auto raw = m_Times.find(std::string(q) + "/Bullet");
      // A ratio needs both sides, so a query with either time absent is left out.
      if (ours == m_Times.end() || raw == m_Times.end()) continue;
      // Below 1 means the engine layer was faster; 550 ns against 500 ns gives 1.1 and passes, 600
      // against 500 gives 1.2 and is flagged.
      double ratio = ours->second / raw->second;
      std::printf("%-14s %12.1f %12.1f %8.3f %s\n", q, ours->second, raw->second, ratio,
                  ratio <= 1.15 ? "ok (<= 1.15)" : "OVER 1.15");
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  BuildLevel();
  // Each side runs five times, the repetitions of all eight interleaved at random, so a burst of load
  // on the machine does not land on one side only; the summary compares the fastest repetitions.
  auto reg = [](const char* name, void (*fn)(benchmark::State&)) {
    // Five repetitions of at least about 0.2 s for eight benchmarks make a full run take 8 s or
    // more.
    benchmark::RegisterBenchmark(name, fn)
        ->Repetitions(5)
        ->MinTime(0.2)
        ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ReportAggregatesOnly(true);
  };
  reg("Raycast/Ours", RaycastOurs);
  reg("Raycast/Bullet", RaycastBullet);
  reg("SphereCast/Ours", SphereCastOurs);
  reg("SphereCast/Bullet", SphereCastBullet);
  reg("CapsuleCast/Ours", CapsuleCastOurs);
  reg("CapsuleCast/Bullet", CapsuleCastBullet);
  reg("OverlapSphere/Ours", OverlapSphereOurs);
  reg("OverlapSphere/Bullet", OverlapSphereBullet);
  ComparingReporter reporter;
  // The result is kept so that the engine shuts down only after the last benchmark has used its
  // world.
  const int result = LiftBench::RunInterleaved(argc, argv, reporter);
  Application::Shutdown();
  return result;
}
