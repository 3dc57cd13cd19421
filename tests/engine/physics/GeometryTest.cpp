// Static geometry for the navigation mesh: which colliders are collected and how their triangles face.
#include "tests/engine/physics/PhysicsHarness.h"

namespace Engine::PhysicsTests {
namespace {

class GeometryTest : public PhysicsTest {};

// Every triangle faces out of the shape: its normal points away from the shape's centre.
void ExpectOutward(const std::vector<Vector3>& v, const std::vector<int>& idx, size_t firstIndex, size_t endIndex,
                   const Vector3& centre) {
  for (size_t t = firstIndex; t + 2 < endIndex; t += 3) {
    const Vector3 &a = v[idx[t]], &b = v[idx[t + 1]], &c = v[idx[t + 2]];
    Vector3 n = glm::cross(b - a, c - a);
    EXPECT_GT(glm::dot(n, (a + b + c) / 3.0f - centre), 0.0f) << "triangle " << t / 3;
  }
}

TEST_F(GeometryTest, ShapesGiveOutwardTrianglesInWorldSpace) {
  BoxCollider* box = Box("Box", Vector3(10, 0, 0), Vector3(2, 4, 6));
  box->transform()->SetRotation(Euler(0, 30, 0));
  SphereCollider* ball = Sphere("Ball", Vector3(-10, 0, 0), 1.5f);
  CapsuleCollider* pill = Capsule("Pill", Vector3(0, 0, 10), 0.5f, 3.0f);
  pill->SetDirection(2);
  struct Case {
    Collider* c;
    Vector3 centre;
    float maxReach;  // no vertex lies farther than this from the centre
    size_t triangles;  // 0: just some
  };
  const Case cases[] = {{box, Vector3(10, 0, 0), std::sqrt(1.0f + 4.0f + 9.0f), 12},
                        {ball, Vector3(-10, 0, 0), 1.5f, 0},
                        {pill, Vector3(0, 0, 10), 1.5f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.c->name());
    std::vector<Vector3> v{Vector3(99, 99, 99)};  // appended after what is there
    std::vector<int> idx{0, 0, 0};
    c.c->AppendTriangles(v, idx);
    ASSERT_GT(idx.size(), 3u);
    if (c.triangles) {
      EXPECT_EQ((idx.size() - 3) / 3, c.triangles);
    }
    for (size_t i = 3; i < idx.size(); ++i) {
      ASSERT_GE(idx[i], 1);
      ASSERT_LT(idx[i], static_cast<int>(v.size()));
      EXPECT_LE(Magnitude(v[idx[i]] - c.centre), c.maxReach + 1e-3f);
    }
    ExpectOutward(v, idx, 3, idx.size(), c.centre);
  }
  // The box's corners are exact, rotated with the object.
  std::vector<Vector3> v;
  std::vector<int> idx;
  box->AppendTriangles(v, idx);
  Vector3 corner = Vector3(10, 0, 0) + Euler(0, 30, 0) * Vector3(1, 2, 3);
  float nearest = 1e9f;
  for (const Vector3& p : v) nearest = std::min(nearest, Magnitude(p - corner));
  EXPECT_LT(nearest, 1e-4f);
}

TEST_F(GeometryTest, CollectStaticGeometryTakesEnabledSolidStaticCollidersOnTheMask) {
  Floor("Floor");                                                   // collected
  Box("Wall", Vector3(5, 1, 0), Vector3(1, 2, 10));                 // collected
  Box("Trigger", Vector3(0, 1, 0), Vector3(2, 2, 2))->SetIsTrigger(true);
  Box("Crate", Vector3(0, 5, 0), Vector3(1, 1, 1))->gameObject()->AddComponent<Rigidbody>();
  Box("Hidden", Vector3(-5, 1, 0), Vector3(1, 1, 1))->SetEnabled(false);
  Box("Water", Vector3(-8, 0, 0), Vector3(1, 1, 1))->gameObject()->SetLayer(4);
  SceneObject* deck = Object("Deck", Vector3(0, 0, 0));
  deck->AddComponent<MeshCollider>()->SetMesh({{0, 1, 0}, {1, 1, 0}, {0, 1, 1}}, {0, 2, 1});
  Scene* other = SceneManager::CreateScene("Other");
  SceneManager::SetActiveScene(other);
  Box("Elsewhere", Vector3(30, 0, 0), Vector3(1, 1, 1));
  SceneManager::SetActiveScene(scene);
  Frames(1);

  std::vector<Vector3> v;
  std::vector<int> idx;
  Physics::CollectStaticGeometry(scene, ~(1 << 4), v, idx);
  // Floor and wall: 12 triangles each; the deck: 1.
  ASSERT_EQ(idx.size(), (12 + 12 + 1) * 3u);
  // The floor's top faces up at y = 0.
  int upward = 0;
  for (size_t t = 0; t < idx.size(); t += 3) {
    const Vector3 &a = v[idx[t]], &b = v[idx[t + 1]], &c = v[idx[t + 2]];
    Vector3 n = SafeNormalize(glm::cross(b - a, c - a));
    if (n.y > 0.99f && std::fabs(a.y) < 1e-4f && std::fabs(a.x) > 1.0f) ++upward;
  }
  EXPECT_EQ(upward, 2);

  std::vector<Vector3> all;
  std::vector<int> allIdx;
  Physics::CollectStaticGeometry(nullptr, Physics::AllLayers, all, allIdx);
  EXPECT_EQ(allIdx.size(), (12 * 4 + 1) * 3u);  // plus water and the other scene's box
}

}  // namespace
}  // namespace Engine::PhysicsTests
