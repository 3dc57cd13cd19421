// Queries: rays, line casts, sphere and capsule casts, overlaps and penetration, with layer masks,
// trigger rules, ignore sets and casts that start inside a collider.
#include <functional>

#include "tests/engine/physics/PhysicsHarness.h"

namespace Engine::PhysicsTests {
namespace {

constexpr float kEps = 1e-3f;

// A wall of two boxes along +x: a solid box at x in [4, 6] (layer 0), a trigger box at x in [9, 11]
// (layer 0) and a solid box at x in [14, 16] on layer 5.
class QueryTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    solid = Box("Solid", Vector3(5, 0, 0), Vector3(2, 2, 2));
    trigger = Box("Trigger", Vector3(10, 0, 0), Vector3(2, 2, 2));
    trigger->SetIsTrigger(true);
    far = Box("Far", Vector3(15, 0, 0), Vector3(2, 2, 2));
    far->gameObject()->SetLayer(5);
    Physics::SyncTransforms();
  }
  BoxCollider *solid = nullptr, *trigger = nullptr, *far = nullptr;
};

TEST_F(QueryTest, RaycastReportsTheClosestColliderAllowedByMaskAndTriggerRule) {
  struct Case {
    const char* what;
    Vector3 origin;
    int mask;
    QueryTriggerInteraction qti;
    float maxDistance;
    const char* expected;  // null: miss
    float distance;
  };
  const Case cases[] = {
      {"first solid", {0, 0, 0}, Physics::AllLayers, QueryTriggerInteraction::UseGlobal, 100, "Solid", 4},
      {"too short", {0, 0, 0}, Physics::AllLayers, QueryTriggerInteraction::UseGlobal, 3.9f, nullptr, 0},
      {"trigger hit", {7, 0, 0}, Physics::AllLayers, QueryTriggerInteraction::Collide, 100, "Trigger", 2},
      {"trigger ignored", {7, 0, 0}, Physics::AllLayers, QueryTriggerInteraction::Ignore, 100, "Far", 7},
      {"mask without layer 0", {0, 0, 0}, 1 << 5, QueryTriggerInteraction::UseGlobal, 100, "Far", 14},
      {"mask without layer 5", {12, 0, 0}, ~(1 << 5), QueryTriggerInteraction::UseGlobal, 100, nullptr, 0},
      {"starts inside: the box is not hit", {5, 0, 0}, Physics::AllLayers, QueryTriggerInteraction::Collide, 100,
       "Trigger", 4},
      {"passes above", {0, 1.5f, 0}, Physics::AllLayers, QueryTriggerInteraction::Collide, 100, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    bool got = Physics::Raycast(c.origin, Vector3(1, 0, 0), hit, c.maxDistance, c.mask, c.qti);
    ASSERT_EQ(got, c.expected != nullptr);
    if (!got) continue;
    EXPECT_EQ(hit.collider->name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, kEps);
    EXPECT_NEAR(hit.point.x, c.origin.x + c.distance, kEps);
    EXPECT_NEAR(hit.normal.x, -1.0f, kEps);
    EXPECT_EQ(hit.transform(), hit.collider->transform());
    EXPECT_EQ(hit.rigidbody(), nullptr);
  }
}

TEST_F(QueryTest, GlobalTriggerRuleAppliesToUseGlobalOnly) {
  RaycastHit hit;
  Physics::queriesHitTriggers = false;
  ASSERT_TRUE(Physics::Raycast(Vector3(7, 0, 0), Vector3(1, 0, 0), hit));
  EXPECT_EQ(hit.collider, far);
  ASSERT_TRUE(Physics::Raycast(Vector3(7, 0, 0), Vector3(1, 0, 0), hit, 100, Physics::AllLayers,
                               QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.collider, trigger);
  Physics::queriesHitTriggers = true;
  ASSERT_TRUE(Physics::Raycast(Vector3(7, 0, 0), Vector3(1, 0, 0), hit));
  EXPECT_EQ(hit.collider, trigger);
}

TEST_F(QueryTest, DefaultRaycastMaskSkipsTheIgnoreRaycastLayer) {
  solid->gameObject()->SetLayer(Physics::kIgnoreRaycastLayer);
  Physics::SyncTransforms();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(1, 0, 0), hit));
  EXPECT_EQ(hit.collider, trigger);
}

TEST_F(QueryTest, InvalidInputsMiss) {
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 0), hit));
  EXPECT_FALSE(Physics::Raycast(Vector3(NAN, 0, 0), Vector3(1, 0, 0), hit));
  EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 0), Vector3(1, 0, 0), hit, -1.0f));
  EXPECT_FALSE(Physics::SphereCast(Vector3(0, 0, 0), 0.0f, Vector3(1, 0, 0), hit));
  Collider* found[4];
  EXPECT_EQ(Physics::OverlapSphere(Vector3(5, 0, 0), -1.0f, found, 4), 0);
  LogCapture capture;
  EXPECT_EQ(Physics::RaycastNonAlloc(Vector3(0, 0, 0), Vector3(1, 0, 0), nullptr, 4), 0);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "results buffer is null"));
}

TEST_F(QueryTest, RaycastNonAllocListsEachColliderOnceClosestFirst) {
  RaycastHit hits[8];
  int n = Physics::RaycastNonAlloc(Vector3(0, 0, 0), Vector3(1, 0, 0), hits, 8, 100, Physics::AllLayers,
                                   QueryTriggerInteraction::Collide);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(hits[0].collider, solid);
  EXPECT_EQ(hits[1].collider, trigger);
  EXPECT_EQ(hits[2].collider, far);
  EXPECT_NEAR(hits[1].distance, 9, kEps);
  EXPECT_NEAR(hits[2].distance, 14, kEps);

  // A short buffer keeps the closest ones.
  n = Physics::RaycastNonAlloc(Vector3(0, 0, 0), Vector3(1, 0, 0), hits, 2, 100, Physics::AllLayers,
                               QueryTriggerInteraction::Collide);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(hits[0].collider, solid);
  EXPECT_EQ(hits[1].collider, trigger);
  // Ignoring one collider.
  n = Physics::RaycastNonAlloc(Vector3(0, 0, 0), Vector3(1, 0, 0), hits, 8, 100, Physics::AllLayers,
                               QueryTriggerInteraction::Ignore, QueryIgnore(solid));
  ASSERT_EQ(n, 1);
  EXPECT_EQ(hits[0].collider, far);
}

TEST_F(QueryTest, LinecastStopsAtItsEnd) {
  RaycastHit hit;
  EXPECT_TRUE(Physics::Linecast(Vector3(0, 0, 0), Vector3(4.5f, 0, 0), hit));
  EXPECT_EQ(hit.collider, solid);
  EXPECT_NEAR(hit.distance, 4, kEps);
  EXPECT_FALSE(Physics::Linecast(Vector3(0, 0, 0), Vector3(3.9f, 0, 0)));
  EXPECT_FALSE(Physics::Linecast(Vector3(6.5f, 0, 0), Vector3(8.5f, 0, 0)));
}

TEST_F(QueryTest, SphereCastHitsAtTheSurfaceAndStartsInsideAtDistanceZero) {
  RaycastHit hit;
  // Centre reaches x = 3.5 when the sphere touches the face at x = 4.
  ASSERT_TRUE(Physics::SphereCast(Vector3(0, 0, 0), 0.5f, Vector3(1, 0, 0), hit, 100));
  EXPECT_EQ(hit.collider, solid);
  EXPECT_NEAR(hit.distance, 3.5f, 2e-3f);
  EXPECT_NEAR(hit.point.x, 4.0f, 2e-3f);
  EXPECT_NEAR(hit.normal.x, -1.0f, kEps);

  // Off-centre: the sphere grazes the box edge the ray misses.
  EXPECT_FALSE(Physics::Raycast(Vector3(0, 1.3f, 0), Vector3(1, 0, 0), hit, 100, Physics::AllLayers,
                                QueryTriggerInteraction::Ignore));
  EXPECT_TRUE(Physics::SphereCast(Vector3(0, 1.3f, 0), 0.5f, Vector3(1, 0, 0), hit, 100, Physics::AllLayers,
                                  QueryTriggerInteraction::Ignore));

  // Starting overlapping the solid box and moving into it: distance 0, normal -direction, point origin.
  ASSERT_TRUE(Physics::SphereCast(Vector3(3.8f, 0, 0), 0.5f, Vector3(1, 0, 0), hit, 100));
  EXPECT_EQ(hit.collider, solid);
  EXPECT_EQ(hit.distance, 0.0f);
  EXPECT_NEAR(hit.normal.x, -1.0f, kEps);
  EXPECT_EQ(hit.point, Vector3(3.8f, 0, 0));

  // Starting overlapping and moving away: the box it started in is not reported.
  EXPECT_FALSE(Physics::SphereCast(Vector3(3.8f, 0, 0), 0.5f, Vector3(-1, 0, 0), hit, 100));
}

TEST_F(QueryTest, SphereCastAlongAFloorItRestsOnDoesNotReportTheFloor) {
  Floor();
  Physics::SyncTransforms();
  RaycastHit hit;
  // Resting 1 cm into the floor, casting sideways: only the wall ahead.
  ASSERT_TRUE(Physics::SphereCast(Vector3(0, 0.49f, 0), 0.5f, Vector3(1, 0, 0), hit, 100));
  EXPECT_EQ(hit.collider, solid);
  // Casting down into it: the floor at distance 0.
  ASSERT_TRUE(Physics::SphereCast(Vector3(0, 0.49f, 0), 0.5f, Vector3(0, -1, 0), hit, 100));
  EXPECT_EQ(hit.collider->name(), "Floor");
  EXPECT_EQ(hit.distance, 0.0f);
  EXPECT_NEAR(hit.normal.y, 1.0f, kEps);
}

TEST_F(QueryTest, CapsuleCastAndNonAllocWithAnIgnoredOwnBody) {
  // A kinematic character capsule standing at the origin casts its own shape forward, skipping itself
  // (without the skip, where a cast that starts exactly on its own capsule goes is up to the
  // penetration normal Bullet picks).
  CapsuleCollider* self = Capsule("Self", Vector3(0, 0, 0), 0.5f, 2.0f);
  Rigidbody* selfBody = Body(self->gameObject(), true);
  Physics::SyncTransforms();
  const Vector3 p1(0, -0.5f, 0), p2(0, 0.5f, 0);

  RaycastHit hit;
  for (const QueryIgnore& ignore : {QueryIgnore(selfBody), QueryIgnore(self)}) {
    ASSERT_TRUE(Physics::CapsuleCast(p1, p2, 0.5f, Vector3(1, 0, 0), hit, 100, Physics::AllLayers,
                                     QueryTriggerInteraction::UseGlobal, ignore));
    EXPECT_EQ(hit.collider, solid);
    EXPECT_NEAR(hit.distance, 3.5f, 2e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, kEps);
    EXPECT_NEAR(hit.point.x, 4.0f, 2e-3f);
  }
  // A capsule passing entirely above the boxes misses.
  EXPECT_FALSE(Physics::CapsuleCast(Vector3(0, 2, 0), Vector3(0, 3, 0), 0.5f, Vector3(1, 0, 0), hit, 100,
                                    Physics::AllLayers, QueryTriggerInteraction::UseGlobal, QueryIgnore(self)));
  // A lying capsule (along z) hits the same face.
  ASSERT_TRUE(Physics::CapsuleCast(Vector3(0, 0, -2), Vector3(0, 0, 2), 0.25f, Vector3(1, 0, 0), hit, 100,
                                   Physics::AllLayers, QueryTriggerInteraction::UseGlobal, QueryIgnore(self)));
  EXPECT_NEAR(hit.distance, 3.75f, 2e-3f);

  // Starting overlapping the solid box and moving into it: distance 0, point = point1, normal = -direction.
  const Vector3 q1(3.8f, -0.5f, 0), q2(3.8f, 0.5f, 0);
  ASSERT_TRUE(Physics::CapsuleCast(q1, q2, 0.5f, Vector3(1, 0, 0), hit, 100));
  EXPECT_EQ(hit.collider, solid);
  EXPECT_EQ(hit.distance, 0.0f);
  EXPECT_EQ(hit.point, q1);
  EXPECT_EQ(hit.normal, Vector3(-1, 0, 0));

  RaycastHit hits[4];
  int n = Physics::CapsuleCastNonAlloc(p1, p2, 0.5f, Vector3(1, 0, 0), hits, 4, 100, Physics::AllLayers,
                                       QueryTriggerInteraction::Collide, QueryIgnore(self));
  ASSERT_EQ(n, 3);
  EXPECT_EQ(hits[0].collider, solid);
  EXPECT_EQ(hits[1].collider, trigger);
  EXPECT_EQ(hits[2].collider, far);
  EXPECT_NEAR(hits[1].distance, 8.5f, 2e-3f);
  EXPECT_EQ(hits[0].rigidbody(), nullptr);

  // The non-alloc sweep reports a start inside like the single one.
  n = Physics::CapsuleCastNonAlloc(q1, q2, 0.5f, Vector3(1, 0, 0), hits, 4, 100, Physics::AllLayers,
                                   QueryTriggerInteraction::Ignore);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(hits[0].collider, solid);
  EXPECT_EQ(hits[0].distance, 0.0f);
  EXPECT_EQ(hits[0].point, q1);
  EXPECT_EQ(hits[0].normal, Vector3(-1, 0, 0));
  EXPECT_EQ(hits[1].collider, far);
  // The body itself shows up on casts that do not skip it, attached to its body.
  n = Physics::CapsuleCastNonAlloc(Vector3(-3, -0.5f, 0), Vector3(-3, 0.5f, 0), 0.5f, Vector3(1, 0, 0), hits, 1);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(hits[0].collider, self);
  EXPECT_EQ(hits[0].rigidbody(), selfBody);
  EXPECT_NEAR(hits[0].distance, 2.0f, 2e-3f);
}

TEST_F(QueryTest, OverlapSphereCountsOverlapsWithMaskTriggerRuleAndLimit) {
  Collider* found[8];
  struct Case {
    const char* what;
    Vector3 centre;
    float radius;
    int mask;
    QueryTriggerInteraction qti;
    int expected;
  };
  const Case cases[] = {
      {"nothing near", {0, 0, 0}, 1, Physics::AllLayers, QueryTriggerInteraction::Collide, 0},
      {"just short of the box", {2.5f, 0, 0}, 1.4f, Physics::AllLayers, QueryTriggerInteraction::Collide, 0},
      {"one box", {3.5f, 0, 0}, 1, Physics::AllLayers, QueryTriggerInteraction::Collide, 1},
      {"solid and trigger", {7.5f, 0, 0}, 2, Physics::AllLayers, QueryTriggerInteraction::Collide, 2},
      {"trigger ignored", {7.5f, 0, 0}, 2, Physics::AllLayers, QueryTriggerInteraction::Ignore, 1},
      {"all three", {10, 0, 0}, 5, Physics::AllLayers, QueryTriggerInteraction::Collide, 3},
      {"layer 5 only", {10, 0, 0}, 5, 1 << 5, QueryTriggerInteraction::Collide, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Physics::OverlapSphere(c.centre, c.radius, found, 8, c.mask, c.qti), c.expected);
  }
  // Results come in instance-id order; a short buffer keeps the lowest ids.
  ASSERT_EQ(Physics::OverlapSphere(Vector3(10, 0, 0), 5, found, 8, Physics::AllLayers, QueryTriggerInteraction::Collide), 3);
  EXPECT_EQ(found[0], solid);
  EXPECT_EQ(found[1], trigger);
  EXPECT_EQ(found[2], far);
  ASSERT_EQ(Physics::OverlapSphere(Vector3(10, 0, 0), 5, found, 2, Physics::AllLayers, QueryTriggerInteraction::Collide), 2);
  EXPECT_EQ(found[0], solid);
  EXPECT_EQ(found[1], trigger);
  EXPECT_TRUE(Physics::CheckSphere(Vector3(5, 0, 0), 0.1f));
  Collider* one = nullptr;
  EXPECT_EQ(Physics::OverlapCapsule(Vector3(5, -3, 0), Vector3(5, 3, 0), 0.2f, &one, 1), 1);
  EXPECT_EQ(one, solid);
}

TEST_F(QueryTest, CompoundChildrenAreReportedOneByOneWithTheirBody) {
  SceneObject* root = Object("Cart", Vector3(0, 10, 0));
  Rigidbody* body = Body(root, true);
  BoxCollider* left = Box("Left", Vector3(-2, 10, 0), Vector3(1, 1, 1), root->transform());
  BoxCollider* right = Box("Right", Vector3(2, 10, 0), Vector3(1, 1, 1), root->transform());
  right->gameObject()->SetLayer(7);
  Physics::SyncTransforms();

  EXPECT_EQ(left->attachedRigidbody(), body);
  EXPECT_EQ(right->attachedRigidbody(), body);
  RaycastHit hits[4];
  int n = Physics::RaycastNonAlloc(Vector3(-10, 10, 0), Vector3(1, 0, 0), hits, 4);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(hits[0].collider, left);
  EXPECT_EQ(hits[1].collider, right);
  EXPECT_EQ(hits[0].rigidbody(), body);
  EXPECT_EQ(hits[0].transform(), root->transform());  // the body's transform, as for any hit on a body
  // Child layers filter child by child.
  n = Physics::RaycastNonAlloc(Vector3(-10, 10, 0), Vector3(1, 0, 0), hits, 4, 100, 1 << 7);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(hits[0].collider, right);
  Collider* found[4];
  ASSERT_EQ(Physics::OverlapSphere(Vector3(2, 10, 0), 0.2f, found, 4), 1);
  EXPECT_EQ(found[0], right);
  EXPECT_EQ(Physics::OverlapSphere(Vector3(2, 10, 0), 0.2f, found, 4, 1), 0);
  // Skipping one child keeps the other.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(-10, 10, 0), Vector3(1, 0, 0), hit, 100, Physics::AllLayers,
                               QueryTriggerInteraction::UseGlobal, QueryIgnore(left)));
  EXPECT_EQ(hit.collider, right);
}

TEST_F(QueryTest, ComputePenetrationOfCapsuleAndBox) {
  // Capsule radius 0.5 at the origin; box [0.2, 2.2] on x: they overlap by 0.3 along x.
  CapsuleCollider* capsule = Capsule("Capsule", Vector3(0, 0, 0), 0.5f, 2.0f);
  BoxCollider* box = Box("Box", Vector3(1.2f, 0, 0), Vector3(2, 2, 2));
  Vector3 direction;
  float distance = 0;
  const Quaternion id(1, 0, 0, 0);
  ASSERT_TRUE(Physics::ComputePenetration(capsule, Vector3(0, 0, 0), id, box, Vector3(1.2f, 0, 0), id, direction,
                                          distance));
  EXPECT_NEAR(direction.x, -1.0f, 1e-3f);
  EXPECT_NEAR(distance, 0.3f, 2e-3f);
  // Swapped: the box moves the other way.
  ASSERT_TRUE(Physics::ComputePenetration(box, Vector3(1.2f, 0, 0), id, capsule, Vector3(0, 0, 0), id, direction,
                                          distance));
  EXPECT_NEAR(direction.x, 1.0f, 1e-3f);
  EXPECT_NEAR(distance, 0.3f, 2e-3f);
  // The poses are the given ones, not the objects' own; a rotated box is taller than wide.
  EXPECT_FALSE(Physics::ComputePenetration(capsule, Vector3(-1, 0, 0), id, box, Vector3(1.2f, 0, 0), id, direction,
                                           distance));
  // A disabled collider still answers; its centre is applied.
  capsule->SetEnabled(false);
  capsule->SetCenter(Vector3(0.1f, 0, 0));
  ASSERT_TRUE(Physics::ComputePenetration(capsule, Vector3(0, 0, 0), id, box, Vector3(1.2f, 0, 0), id, direction,
                                          distance));
  EXPECT_NEAR(distance, 0.4f, 2e-3f);
  EXPECT_FALSE(Physics::ComputePenetration(nullptr, Vector3(0), id, box, Vector3(0), id, direction, distance));
}

TEST_F(QueryTest, CapsuleSizeChangesTakeEffectAtOnce) {
  CapsuleCollider* capsule = Capsule("Crouch", Vector3(0, 20, 0), 0.5f, 2.0f);
  Physics::SyncTransforms();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 25, 0), Vector3(0, -1, 0), hit));
  EXPECT_NEAR(hit.point.y, 21.0f, kEps);
  capsule->SetHeight(1.2f);
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 25, 0), Vector3(0, -1, 0), hit));
  EXPECT_NEAR(hit.point.y, 20.6f, kEps);
  capsule->SetCenter(Vector3(0, -0.4f, 0));
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 25, 0), Vector3(0, -1, 0), hit));
  EXPECT_NEAR(hit.point.y, 20.2f, kEps);
  capsule->SetRadius(1.0f);
  ASSERT_TRUE(Physics::Raycast(Vector3(0.9f, 25, 0), Vector3(0, -1, 0), hit));
  EXPECT_EQ(hit.collider, capsule);
  // A capsule lying along X.
  capsule->SetDirection(0);
  capsule->SetRadius(0.5f);
  capsule->SetHeight(4.0f);
  capsule->SetCenter(Vector3(0, 0, 0));
  ASSERT_TRUE(Physics::Raycast(Vector3(1.9f, 25, 0), Vector3(0, -1, 0), hit));
  EXPECT_EQ(hit.collider, capsule);
}

TEST_F(QueryTest, MeshCollidersAreHitOnTheirFrontFaces) {
  SceneObject* ground = Object("Ground", Vector3(0, -5, 0));
  auto* mesh = ground->AddComponent<MeshCollider>();
  // Two triangles of a 10 x 10 quad facing up: cross(b - a, c - a) points +y.
  mesh->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
  Physics::SyncTransforms();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(1, 0, 1), Vector3(0, -1, 0), hit));
  EXPECT_EQ(hit.collider, mesh);
  EXPECT_NEAR(hit.distance, 5.0f, kEps);
  EXPECT_NEAR(hit.normal.y, 1.0f, kEps);
  EXPECT_GE(hit.triangleIndex, 0);
  EXPECT_FALSE(Physics::Raycast(Vector3(1, -10, 1), Vector3(0, 1, 0), hit, 8));
  ASSERT_TRUE(Physics::SphereCast(Vector3(1, 0, 1), 0.5f, Vector3(0, -1, 0), hit));
  EXPECT_NEAR(hit.distance, 4.5f, 2e-3f);
}

// The pair a caller needs to reuse a query's answer: the static world's version changes with every
// change to what is not a moving body, and the box test finds moving bodies (and only those).
TEST_F(QueryTest, StaticWorldVersionFollowsStaticChangesAndTheBoxTestFindsMovingBodies) {
  SceneObject* mover = Object("Mover", Vector3(0, 5, 0));
  mover->AddComponent<CapsuleCollider>();
  Rigidbody* kinematic = Body(mover, true);
  SceneObject* faller = Object("Faller", Vector3(-20, 5, 0));
  faller->AddComponent<SphereCollider>();
  Body(faller, false);
  Frames(1);

  // Moving bodies leave the version alone.
  uint64_t version = Physics::StaticWorldVersion();
  kinematic->MovePosition(Vector3(0, 6, 0));
  Frames(3);
  EXPECT_EQ(Physics::StaticWorldVersion(), version) << "a kinematic move and a falling body";

  // Every change to static geometry is a new version.
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  BoxCollider* added = nullptr;
  const Change changes[] = {
      {"static box added", [&] { added = Box("Added", Vector3(0, -3, 0), Vector3(1, 1, 1)); }},
      {"static box moved", [&] { added->transform()->SetPosition(Vector3(0, -4, 0)); Physics::SyncTransforms(); }},
      {"static box resized", [&] { added->SetSize(Vector3(2, 2, 2)); }},
      {"static box made a trigger", [&] { added->SetIsTrigger(true); }},
      {"static box layer changed", [&] { added->gameObject()->SetLayer(4); Physics::SyncTransforms(); }},
      {"static box disabled", [&] { added->SetEnabled(false); }},
      {"body removed", [&] { DestroyImmediate(kinematic); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    version = Physics::StaticWorldVersion();
    c.apply();
    EXPECT_NE(Physics::StaticWorldVersion(), version);
  }

  // The box test: moving bodies only, and not the ones the ignore set skips.
  SceneObject* other = Object("Other", Vector3(0, 6, 0));
  other->AddComponent<CapsuleCollider>();
  Rigidbody* otherBody = Body(other, true);
  Frames(1);
  EXPECT_TRUE(Physics::MovingCollidersInBox(Vector3(-1, 5, -1), Vector3(1, 7, 1))) << "kinematic body";
  EXPECT_FALSE(Physics::MovingCollidersInBox(Vector3(-1, 5, -1), Vector3(1, 7, 1), QueryIgnore(otherBody)))
      << "its own body skipped";
  EXPECT_FALSE(Physics::MovingCollidersInBox(Vector3(4, -1, -1), Vector3(6, 1, 1))) << "static box only";
  const Vector3 fallerAt = faller->transform()->position();
  EXPECT_TRUE(Physics::MovingCollidersInBox(fallerAt - Vector3(1), fallerAt + Vector3(1))) << "dynamic body";
  EXPECT_FALSE(Physics::MovingCollidersInBox(Vector3(40, 40, 40), Vector3(41, 41, 41))) << "empty space";

  // The answer follows every way a moving body goes somewhere else, between steps too.
  const Vector3 away(20, 6, 0), farther(30, 6, 0);
  auto near = [](const Vector3& p) { return Physics::MovingCollidersInBox(p - Vector3(1), p + Vector3(1)); };
  otherBody->SetPosition(away);  // a teleport: no step in between
  EXPECT_TRUE(near(away)) << "teleported body at its new place";
  EXPECT_FALSE(near(Vector3(0, 6, 0))) << "and gone from the old one";
  otherBody->MovePosition(farther);
  Frames(1);
  EXPECT_TRUE(near(farther)) << "moved by the step";
  EXPECT_FALSE(near(away));
  SceneObject* newcomer = Object("Newcomer", away);
  newcomer->AddComponent<SphereCollider>()->SetIsTrigger(true);
  Body(newcomer, true);
  Physics::SyncTransforms();
  EXPECT_TRUE(near(away)) << "a body added since the last query, with a trigger";
  DestroyImmediate(newcomer);
  EXPECT_FALSE(near(away)) << "destroyed";
}

}  // namespace
}  // namespace Engine::PhysicsTests
