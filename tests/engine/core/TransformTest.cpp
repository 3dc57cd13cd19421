// Transform: local and world pose through a hierarchy, conversions, re-parenting, sibling order, lookup,
// and the version number that tells physics and rendering what moved. Also the engine's math helpers.
#include "engine/core/Transform.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/core/CoreTestTypes.h"

namespace {

using namespace Engine;
using namespace CoreTest;

// Builds a three-level hierarchy whose poses can be worked out by hand, then checks how Transform
// derives world values from local ones and back. Later tests change the structure, through
// parents, sibling order and name paths, and check that poses, active state and version numbers
// follow. Positions and rotations are compared with a tolerance, because they pass through several
// float multiplications, while parents, indices and names are compared exactly. The math helpers
// at the end are tested on their own without a world, and they fix the rotation convention that
// the expected poses rely on.
constexpr float kTol = 1e-4f;

// Compares each component separately instead of the distance between the points. A NaN component
// fails, because its comparison is false. Returning an AssertionResult puts both vectors in the
// failure message.
testing::AssertionResult Near(const Vector3& actual, const Vector3& expected) {
  if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), Vector3(kTol))))
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                     << expected.x << ", " << expected.y << ", " << expected.z << ")";
}
// A macro, so that a failure is reported at the line of the test that uses it and not inside a
// helper.
#define EXPECT_VEC3_NEAR(actual, expected) EXPECT_TRUE(Near((actual), (expected)))

// Same rotation (q and -q are the same rotation).
void ExpectSameRotation(const Quaternion& a, const Quaternion& b) {
  // The dot product of two unit quaternions is the cosine of half the angle between them, and fabs
  // accepts either sign. Within 1e-4 of 1, rotations up to about 1.6° apart count as the same.
  EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, kTol) << "angle " << QuaternionAngle(a, b);
}

/// Root at (1,2,3) turned 90° to the left (yaw), scale 2; child one unit along the root's x; grandchild one
/// unit up the child, which is stretched 3x vertically and pitched 90°.
class TransformTest : public CoreFixture {
 protected:
  // Local values are set after the parents are in place, so they stay as written here and do not
  // depend on how Make attaches a child.
  TransformTest() {
    root = Make("Root")->transform();
    child = Make("Child", root)->transform();
    grandchild = Make("Grandchild", child)->transform();
    root->SetLocalPosition({1, 2, 3});
    root->SetLocalRotation(Euler(0, 90, 0));
    root->SetLocalScale({2, 2, 2});
    child->SetLocalPosition({1, 0, 0});
    child->SetLocalScale({1, 3, 1});
    grandchild->SetLocalPosition({0, 1, 0});
    grandchild->SetLocalRotation(Euler(90, 0, 0));
  }
  Transform* root;
  Transform* child;
  Transform* grandchild;
};

TEST_F(TransformTest, WorldPoseComposesThroughThreeLevels) {
  // Yaw 90° turns +x onto -z. The child sits 2 units (scaled) along it; the grandchild 6 units (2 * 3) up.
  struct Expect {
    Transform* t;
    Vector3 position, lossyScale;
    Quaternion rotation;
  };
  // For the child, (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 0, -2) and added to (1, 2, 3),
  // giving (1, 2, 1). Lossy scale is expected as the product of the local scales, so the
  // grandchild keeps (2, 6, 2) although its own pitch turns its axes.
  const Expect rows[] = {
      {root, {1, 2, 3}, {2, 2, 2}, Euler(0, 90, 0)},
      {child, {1, 2, 1}, {2, 6, 2}, Euler(0, 90, 0)},
      {grandchild, {1, 8, 1}, {2, 6, 2}, Euler(0, 90, 0) * Euler(90, 0, 0)},
  };
  for (const Expect& r : rows) {
    SCOPED_TRACE(r.t->name());
    EXPECT_VEC3_NEAR(r.t->position(), r.position);
    EXPECT_VEC3_NEAR(r.t->lossyScale(), r.lossyScale);
    ExpectSameRotation(r.t->rotation(), r.rotation);
    EXPECT_VEC3_NEAR(r.t->forward(), r.rotation * Vec3::forward);
  }
  // Moving the root moves everything under it (the cached world values are refreshed).
  root->SetPosition({0, 0, 0});
  // The root moved by (-1, -2, -3), which takes the grandchild from (1, 8, 1) to (0, 6, -2).
  EXPECT_VEC3_NEAR(grandchild->position(), Vector3(0, 6, -2));
  EXPECT_VEC3_NEAR(grandchild->localPosition(), Vector3(0, 1, 0)) << "local values stay";
}

TEST_F(TransformTest, SettingWorldValuesUnderAParentWritesTheMatchingLocalValues) {
  const Vector3 target(-4, 0.5f, 7);
  const Quaternion turn = Euler(10, -35, 20);
  // The parent chain is turned and unevenly scaled, so the setter has to undo both to find the
  // local position.
  grandchild->SetPosition(target);
  EXPECT_VEC3_NEAR(grandchild->position(), target);
  grandchild->SetRotation(turn);
  ExpectSameRotation(grandchild->rotation(), turn);
  EXPECT_VEC3_NEAR(grandchild->position(), target) << "turning does not move it";
  grandchild->SetPositionAndRotation(-target, glm::inverse(turn));
  EXPECT_VEC3_NEAR(grandchild->position(), -target);
  ExpectSameRotation(grandchild->rotation(), glm::inverse(turn));
  // Euler angles in world space round-trip too.
  child->SetEulerAngles({0, 45, 0});
  EXPECT_VEC3_NEAR(child->eulerAngles(), Vector3(0, 45, 0));
  // The root already contributes a yaw of 90°, so a world yaw of 45° needs a local yaw of 45 - 90
  // = -45°.
  ExpectSameRotation(child->localRotation(), Euler(0, -45, 0));
}

TEST_F(TransformTest, PointsRoundTripAndDirectionsIgnoreScale) {
  const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0, -2, 5}, {3.5f, 1, -1}, {-100, 40, 0.25f}};
  for (const Vector3& p : points) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y << "," << p.z);
    // Both orders are checked, so that each function is shown to undo the other.
    EXPECT_VEC3_NEAR(grandchild->InverseTransformPoint(grandchild->TransformPoint(p)), p);
    EXPECT_VEC3_NEAR(grandchild->TransformPoint(grandchild->InverseTransformPoint(p)), p);
    EXPECT_VEC3_NEAR(grandchild->InverseTransformDirection(grandchild->TransformDirection(p)), p);
    EXPECT_VEC3_NEAR(grandchild->InverseTransformVector(grandchild->TransformVector(p)), p);
    EXPECT_NEAR(Magnitude(child->TransformDirection(p)), Magnitude(p), kTol) << "directions are not scaled";
  }
  // The child's local up is stretched 3x by itself and 2x by the root as a vector, not as a direction.
  EXPECT_VEC3_NEAR(child->TransformVector(Vec3::up), Vector3(0, 6, 0));
  EXPECT_VEC3_NEAR(child->TransformDirection(Vec3::up), Vector3(0, 1, 0));
  EXPECT_VEC3_NEAR(child->TransformPoint(Vec3::zero), child->position());
  // One unit along local x becomes 2 units along -z, so (1, 2, 1) moves to (1, 2, -1).
  EXPECT_VEC3_NEAR(child->TransformPoint({1, 0, 0}), Vector3(1, 2, -1));
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalValues) {
  auto* other = Make("Other")->transform();
  other->SetLocalPosition({10, 0, 0});
  other->SetLocalRotation(Euler(0, 180, 0));
  other->SetLocalScale({0.5f, 0.5f, 0.5f});
  for (bool stays : {true, false}) {
    SCOPED_TRACE(stays ? "worldPositionStays" : "local values kept");
    // A new object is made for each pass, because the first pass ends with it detached and
    // destroyed.
    auto* t = Make("Moved", child)->transform();
    t->SetLocalPosition({0, 1, 2});
    t->SetLocalRotation(Euler(0, 30, 0));
    const Vector3 worldBefore = t->position();
    const Quaternion rotationBefore = t->rotation();
    const Vector3 localBefore = t->localPosition();
    t->SetParent(other, stays);
    EXPECT_EQ(t->parent(), other);
    // A newly attached child goes to the end of its parent's list.
    EXPECT_EQ(other->GetChild(other->childCount() - 1), t);
    EXPECT_EQ(child->Find("Moved"), nullptr);
    if (stays) {
      EXPECT_VEC3_NEAR(t->position(), worldBefore);
      ExpectSameRotation(t->rotation(), rotationBefore);
    } else {
      EXPECT_VEC3_NEAR(t->localPosition(), localBefore);
      // With local values kept, (0, 1, 2) is halved to (0, 0.5, 1), turned 180° to (0, 0.5, -1)
      // and shifted to (10, 0.5, -1).
      EXPECT_VEC3_NEAR(t->position(), other->TransformPoint(localBefore));
    }
    // Back to the root of the scene.
    const Vector3 worldNow = t->position();
    t->SetParent(nullptr, true);
    EXPECT_EQ(t->parent(), nullptr);
    EXPECT_VEC3_NEAR(t->position(), worldNow);
    EXPECT_EQ(world.scene()->GetRootGameObjects().back(), t->gameObject());
    // Removes the object right away, before the next pass makes another of the same name.
    DestroyImmediate(t->gameObject());
  }
}

TEST_F(TransformTest, SetParentUnderAnInactiveParentDisablesAndBackEnables) {
  auto* sleeping = Make("Sleeping");
  sleeping->SetActive(false);
  auto* mover = Make("Mover");
  mover->AddComponent<Probe>();
  // Drops the lines from adding the Probe, leaving just those caused by re-parenting.
  Journal::Clear();
  mover->transform()->SetParent(sleeping->transform());
  EXPECT_FALSE(mover->activeInHierarchy());
  mover->transform()->SetParent(nullptr);
  EXPECT_TRUE(mover->activeInHierarchy());
  // Mover's own active flag is not touched. The change of parent alone switches its state in the
  // hierarchy, which yields one disable and one enable, and no second Awake.
  EXPECT_EQ(Journal::Lines(), (Lines{"Mover.OnDisable", "Mover.OnEnable"}));
}

TEST_F(TransformTest, RefusesToBecomeAChildOfItsOwnDescendant) {
  LogCapture log;
  root->SetParent(grandchild);
  // A transform counts as its own descendant here, so this is refused with the same error and the
  // hierarchy stays as it was.
  root->SetParent(root);
  EXPECT_EQ(root->parent(), nullptr);
  EXPECT_EQ(grandchild->parent(), child);
  EXPECT_EQ(grandchild->root(), root);
  EXPECT_EQ(log.Count(LogLevel::Error, "child of its own descendant"), 2);
  EXPECT_TRUE(grandchild->IsChildOf(root));
  EXPECT_FALSE(root->IsChildOf(grandchild));
}

TEST_F(TransformTest, SiblingOrderOfChildrenAndOfSceneRoots) {
  auto* b = Make("B", root)->transform();
  auto* c = Make("C", root)->transform();
  // Joins the child names with a space after each, hence the trailing space in the expected
  // strings.
  auto names = [](const Transform* parent) {
    std::string s;
    for (const Transform* t : parent->children()) s += t->name() + " ";
    return s;
  };
  EXPECT_EQ(names(root), "Child B C ");
  c->SetAsFirstSibling();
  EXPECT_EQ(names(root), "C Child B ");
  EXPECT_EQ(c->GetSiblingIndex(), 0);
  c->SetAsLastSibling();
  b->SetSiblingIndex(0);
  EXPECT_EQ(names(root), "B Child C ");
  // "B Child C" has three children, so index 99 becomes 2, the last place.
  b->SetSiblingIndex(99);  // clamped
  EXPECT_EQ(names(root), "Child C B ");
  EXPECT_EQ(b->GetSiblingIndex(), 2);

  auto* second = Make("Second")->transform();
  // For objects without a parent, the sibling index is the position among the scene's roots; Root
  // holds index 0.
  EXPECT_EQ(second->GetSiblingIndex(), 1);
  second->SetAsFirstSibling();
  EXPECT_EQ(world.scene()->GetRootGameObjects().front(), second->gameObject());
  EXPECT_EQ(root->GetSiblingIndex(), 1);
}

TEST_F(TransformTest, FindFollowsNamePathsAndRootIsTheTopmost) {
  Make("Twin", child);
  struct Row {
    const char* path;
    Transform* expected;
  };
  // Each part of a path matches direct children only, so "Grandchild" is not found from the root.
  // An empty path gives the transform itself, and a trailing slash makes no difference.
  const Row rows[] = {
      {"Child", child}, {"Child/Grandchild", grandchild}, {"Grandchild", nullptr},
      {"Child/Nobody", nullptr}, {"", root}, {"Child/Grandchild/", grandchild},
  };
  for (const Row& r : rows) EXPECT_EQ(root->Find(r.path), r.expected) << '"' << r.path << '"';
  for (Transform* t : {root, child, grandchild}) EXPECT_EQ(t->root(), root);
  LogCapture log;
  EXPECT_EQ(root->GetChild(5), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "child index 5 out of range"));
}

TEST_F(TransformTest, VersionBumpsForTheMovedTransformAndItsDescendantsOnly) {
  auto* sibling = Make("Sibling", root)->transform();
  struct Row {
    const char* change;
    // Held as a function so that the change happens between the two readings of the version
    // numbers.
    std::function<void()> apply;
    bool rootMoves, childMoves, grandchildMoves, siblingMoves;
  };
  // The rows share one hierarchy and build on each other, so their order matters. Re-parenting
  // comes last because it puts the child under the sibling; the sibling itself does not move, so
  // its version must stay the same.
  const Row rows[] = {
      {"child position", [&] { child->SetLocalPosition({5, 0, 0}); }, false, true, true, false},
      {"child rotation", [&] { child->SetLocalRotation(Euler(0, 0, 30)); }, false, true, true, false},
      {"grandchild scale", [&] { grandchild->SetLocalScale({2, 2, 2}); }, false, false, true, false},
      {"root world position", [&] { root->SetPosition({0, 0, 0}); }, true, true, true, true},
      {"re-parenting the child", [&] { child->SetParent(sibling); }, false, true, true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.change);
    const uint64_t before[] = {root->Version(), child->Version(), grandchild->Version(), sibling->Version()};
    r.apply();
    EXPECT_EQ(root->Version() != before[0], r.rootMoves);
    EXPECT_EQ(child->Version() != before[1], r.childMoves);
    EXPECT_EQ(grandchild->Version() != before[2], r.grandchildMoves);
    EXPECT_EQ(sibling->Version() != before[3], r.siblingMoves);
    EXPECT_GE(grandchild->Version(), before[2]) << "versions only grow";
  }
}

// ---- Math helpers ----------------------------------------------------------------------------------

TEST(MathTest, EulerAnglesRoundTripInTheEnginesConvention) {
  // Different angles can describe one rotation, so these are picked to come back unchanged: they
  // lie from 0 up to 360, and the pitch stays within 90° of level. A pitch of 300 stands for -60
  // and is expected back as 300.
  const Vector3 angles[] = {{0, 0, 0}, {30, 0, 0}, {0, 270, 0}, {0, 0, 45}, {10, 20, 30}, {80, 200, 350}, {300, 5, 15}};
  for (const Vector3& e : angles) {
    SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
    EXPECT_VEC3_NEAR(EulerAngles(Euler(e)), e);
  }
  // Yaw turns forward toward +x (to the right) for a positive angle.
  EXPECT_VEC3_NEAR(Euler(0, 90, 0) * Vec3::forward, Vector3(1, 0, 0));
  EXPECT_VEC3_NEAR(Euler(90, 0, 0) * Vec3::forward, Vector3(0, -1, 0)) << "positive pitch looks down";
}

TEST(MathTest, LookRotationAndFromToTurnForwardOntoTheGivenDirection) {
  // Includes the awkward directions: straight up and down, where looking leaves the roll open, and
  // exactly backwards, where a half turn has no single axis.
  const Vector3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, 1, 0}, {0, -1, 0}, {-3, 0.2f, 4}};
  for (const Vector3& d : dirs) {
    SCOPED_TRACE(testing::Message() << d.x << "," << d.y << "," << d.z);
    EXPECT_VEC3_NEAR(LookRotation(d) * Vec3::forward, SafeNormalize(d));
    EXPECT_VEC3_NEAR(FromToRotation(Vec3::forward, d) * Vec3::forward, SafeNormalize(d));
  }
  // A zero direction gives no way to look, and the result is the identity rotation; the first
  // argument is w.
  ExpectSameRotation(LookRotation(Vec3::zero), Quaternion(1, 0, 0, 0));
}

TEST(MathTest, ScalarAndVectorHelpers) {
  struct DeltaRow {
    float from, to, delta;
  };
  // The result takes the shorter way round, so 350 to 10 is +20. A half turn is reported as +180
  // and not -180, and 540 is first reduced to 180.
  for (const DeltaRow& r : {DeltaRow{10, 30, 20}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {0, -180, 180}, {0, 540, 180}})
    EXPECT_NEAR(Mathf::DeltaAngle(r.from, r.to), r.delta, kTol) << r.from << " -> " << r.to;
  EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
  // A full step would reach 12; the value stops at the target.
  EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
  EXPECT_EQ(Mathf::Lerp(0, 10, 2), 10) << "clamped";
  EXPECT_VEC3_NEAR(MoveTowards({0, 0, 0}, {10, 0, 0}, 4), Vector3(4, 0, 0));
  EXPECT_VEC3_NEAR(MoveTowards({0, 0, 0}, {1, 0, 0}, 4), Vector3(1, 0, 0));
  EXPECT_VEC3_NEAR(ClampMagnitude({3, 4, 0}, 1), Vector3(0.6f, 0.8f, 0));
  // The normal has length 2 and need not be a unit vector: the dot product 4 over the squared
  // length 4 removes one whole (0, 2, 0).
  EXPECT_VEC3_NEAR(ProjectOnPlane({1, 2, 3}, {0, 2, 0}), Vector3(1, 0, 3));
  EXPECT_NEAR(Angle({1, 0, 0}, {0, 0, 1}), 90, kTol);
  // The sign follows the yaw convention: turning from forward to the right about the up axis is
  // positive.
  EXPECT_NEAR(SignedAngle({0, 0, 1}, {1, 0, 0}, Vec3::up), 90, kTol);
  // A length of 1e-7 is treated as zero, so the result is the zero vector and not (1, 0, 0).
  EXPECT_VEC3_NEAR(SafeNormalize({1e-7f, 0, 0}), Vec3::zero);
  EXPECT_NEAR(QuaternionAngle(RotateTowards(Euler(0, 0, 0), Euler(0, 90, 0), 30), Euler(0, 30, 0)), 0, 0.05f);
}

}  // namespace
