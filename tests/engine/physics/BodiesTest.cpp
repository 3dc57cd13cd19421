// Rigid bodies: forces, kinematic moves, teleports, settings, bodies joining and leaving their
// colliders, and ragdoll joints.
#include "engine/physics/CharacterJoint.h"
#include "tests/engine/physics/PhysicsHarness.h"

namespace Engine::PhysicsTests {
namespace {

class BodyTest : public PhysicsTest {};

TEST_F(BodyTest, ForceModesChangeVelocityAsTheyShould) {
  Physics::SetGravity(Vector3(0, 0, 0));
  struct Case {
    ForceMode mode;
    const char* what;
    float expectedDv;  // for a 2 kg body pushed with 4 along x over one 0.02 s step
  };
  const Case cases[] = {
      {ForceMode::Force, "Force", 4.0f / 2.0f * 0.02f},
      {ForceMode::Acceleration, "Acceleration", 4.0f * 0.02f},
      {ForceMode::Impulse, "Impulse", 4.0f / 2.0f},
      {ForceMode::VelocityChange, "VelocityChange", 4.0f},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SphereCollider* ball = Sphere(std::string("Ball") + c.what, Vector3(x += 10, 50, 0), 0.5f);
    Rigidbody* body = Body(ball->gameObject(), false, 2.0f);
    body->SetAngularDrag(0);
    body->AddForce(Vector3(4, 0, 0), c.mode);
    Frames(1);
    EXPECT_NEAR(body->velocity().x, c.expectedDv, 1e-4f);
    // Forces last one step; the velocity stays.
    Frames(1);
    EXPECT_NEAR(body->velocity().x, c.expectedDv, 1e-4f);
    // Off-centre pushes spin the body too.
    body->AddForceAtPosition(Vector3(0, 0, 4), ball->transform()->position() + Vector3(0.5f, 0, 0), c.mode);
    Frames(1);
    EXPECT_GT(Magnitude(body->angularVelocity()), 0.0f);
  }
}

TEST_F(BodyTest, GravityDragAndConstraints) {
  SphereCollider* ball = Sphere("Ball", Vector3(0, 100, 0), 0.5f);
  Rigidbody* body = Body(ball->gameObject(), false);
  Frames(50);  // one second of fall
  EXPECT_NEAR(body->velocity().y, -9.81f, 0.05f);
  EXPECT_NEAR(ball->transform()->position().y, 100 - 0.5f * 9.81f, 0.15f);

  body->SetUseGravity(false);
  body->SetVelocity(Vector3(1, 0, 0));
  Frames(10);
  EXPECT_NEAR(body->velocity().y, 0.0f, 1e-4f);
  EXPECT_NEAR(body->velocity().x, 1.0f, 1e-4f);

  // Drag 1 per second halves the speed in about 0.7 s.
  body->m_Drag = 1.0f;  // edited field: picked up at the next step
  Frames(35);
  EXPECT_NEAR(body->velocity().x, 0.5f, 0.03f);

  body->SetConstraints(FreezePositionX | FreezeRotation);
  body->SetVelocity(Vector3(3, 0, 3));
  body->AddTorque(Vector3(0, 5, 0), ForceMode::Impulse);
  Frames(1);
  EXPECT_NEAR(body->velocity().x, 0.0f, 1e-5f);
  EXPECT_NEAR(body->velocity().z, 3.0f * std::pow(1.0f / 1.02f, 1.0f), 0.05f);
  EXPECT_NEAR(Magnitude(body->angularVelocity()), 0.0f, 1e-5f);

  LogCapture capture;
  body->SetMass(-2.0f);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "mass -2 is not positive"));
}

TEST_F(BodyTest, KinematicMovesToItsTargetAndPushesDynamicBodies) {
  Physics::SetGravity(Vector3(0, 0, 0));
  BoxCollider* pusher = Box("Pusher", Vector3(0, 0, 0), Vector3(1, 1, 1));
  Rigidbody* kinematic = Body(pusher->gameObject(), true);
  SphereCollider* ball = Sphere("Ball", Vector3(1.5f, 0, 0), 0.5f);
  Rigidbody* ballBody = Body(ball->gameObject(), false);
  Frames(1);
  kinematic->MovePosition(Vector3(0.3f, 0, 0));
  kinematic->MoveRotation(Euler(0, 10, 0));
  // Until the step, the body and its transform stay where they were.
  EXPECT_EQ(pusher->transform()->position(), Vector3(0, 0, 0));
  EXPECT_NEAR(kinematic->position().x, 0.0f, 1e-6f);
  Frames(1);
  EXPECT_NEAR(pusher->transform()->position().x, 0.3f, 1e-5f);
  EXPECT_NEAR(QuaternionAngle(pusher->transform()->rotation(), Euler(0, 10, 0)), 0.0f, 0.01f);
  EXPECT_NEAR(kinematic->velocity().x, 0.3f / 0.02f, 0.01f);
  // Setting a kinematic body's velocity does nothing; it moves only when told.
  kinematic->SetVelocity(Vector3(5, 0, 0));
  Frames(1);
  EXPECT_NEAR(pusher->transform()->position().x, 0.3f, 1e-5f);
  for (int i = 0; i < 10; ++i) {
    kinematic->MovePosition(Vector3(0.3f + 0.1f * static_cast<float>(i + 1), 0, 0));
    Frames(1);
  }
  EXPECT_GT(ballBody->velocity().x, 1.0f);
  EXPECT_GT(ball->transform()->position().x, 2.0f);
}

// The write-back after a step leaves a transform alone when the body's pose is the one it already
// holds (a character standing still asks for the same pose every step), and writes real moves.
TEST_F(BodyTest, KinematicWriteBackTouchesTheTransformOnlyWhenThePoseChanges) {
  SceneObject* o = Object("Kinematic", Vector3(1, 2, 3));
  o->AddComponent<SphereCollider>();
  Rigidbody* body = Body(o, true);
  Frames(1);
  body->MovePosition(Vector3(1, 2, 3));
  Frames(1);
  const uint64_t version = o->transform()->Version();
  for (int i = 0; i < 3; ++i) {
    body->MovePosition(o->transform()->position());
    body->MoveRotation(o->transform()->rotation());
    Frames(1);
  }
  EXPECT_EQ(o->transform()->Version(), version) << "same pose asked again";
  body->MovePosition(Vector3(1, 2.5f, 3));
  Frames(1);
  EXPECT_NE(o->transform()->Version(), version);
  EXPECT_NEAR(o->transform()->position().y, 2.5f, 1e-5f);
}

TEST_F(BodyTest, SwitchingKinematicOnAndOffAtRunTime) {
  // Ragdoll bones are kinematic while animated and become dynamic when knocked over.
  BoxCollider* bone = Box("Bone", Vector3(0, 5, 0), Vector3(0.5f, 0.5f, 0.5f));
  Rigidbody* body = Body(bone->gameObject(), true);
  Frames(10);
  EXPECT_EQ(bone->transform()->position().y, 5.0f);
  body->SetIsKinematic(false);
  Frames(10);
  const float fallen = bone->transform()->position().y;
  EXPECT_LT(fallen, 4.9f);
  EXPECT_LT(body->velocity().y, -1.0f);
  body->SetIsKinematic(true);
  EXPECT_EQ(body->velocity(), Vector3(0, 0, 0));
  Frames(10);
  EXPECT_NEAR(bone->transform()->position().y, fallen, 1e-5f);
  // Still moved by MovePosition once kinematic again.
  body->MovePosition(Vector3(1, fallen, 0));
  Frames(1);
  EXPECT_NEAR(bone->transform()->position().x, 1.0f, 1e-5f);
}

TEST_F(BodyTest, TeleportsThroughTransformAndRigidbody) {
  Floor();
  BoxCollider* box = Box("Box", Vector3(0, 0.5f, 0), Vector3(1, 1, 1));
  Rigidbody* body = Body(box->gameObject(), false);
  Frames(10);
  box->transform()->SetPosition(Vector3(5, 3, 0));
  Frames(1);
  EXPECT_NEAR(box->transform()->position().x, 5.0f, 1e-4f);
  EXPECT_LT(box->transform()->position().y, 3.0f);  // fell from there
  body->SetPosition(Vector3(-5, 4, 0));
  EXPECT_EQ(box->transform()->position(), Vector3(-5, 4, 0));
  EXPECT_EQ(body->position(), Vector3(-5, 4, 0));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(-5, 10, 0), Vector3(0, -1, 0), hit));  // queries see it at once
  EXPECT_EQ(hit.collider, box);
  EXPECT_NEAR(hit.point.y, 4.5f, 1e-3f);
}

TEST_F(BodyTest, CollidersFollowTheirBodyInAndOut) {
  BoxCollider* box = Box("Box", Vector3(0, 5, 0), Vector3(1, 1, 1));
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  // Adding a body later picks up the existing collider; it falls.
  Rigidbody* body = Body(box->gameObject(), false);
  EXPECT_EQ(box->attachedRigidbody(), body);
  Frames(10);
  const float y = box->transform()->position().y;
  EXPECT_LT(y, 5.0f);
  // Removing the body leaves a static collider where the object stands.
  DestroyImmediate(body);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  Frames(10);
  EXPECT_EQ(box->transform()->position().y, y);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 10, 0), Vector3(0, -1, 0), hit));
  EXPECT_EQ(hit.collider, box);
  EXPECT_EQ(hit.rigidbody(), nullptr);
  // A collider re-parented under a body joins it at the next step.
  SceneObject* cart = Object("Cart", Vector3(3, 5, 0));
  Rigidbody* cartBody = Body(cart, false);
  box->transform()->SetParent(cart->transform());
  Frames(1);
  EXPECT_EQ(box->attachedRigidbody(), cartBody);
  EXPECT_EQ(cartBody->attachedColliders().size(), 1u);
}

// A ragdoll bone while its character stands: kinematic, its collider off, moved by the animator every
// frame. The world may leave its Bullet pose behind meanwhile, but wherever the pose matters again it is
// the transform's: a collider switched on is hit where the bone is now, and a bone turned dynamic falls
// from there.
TEST_F(BodyTest, ABoneWithItsColliderOffIsWhereItsTransformIsOnceItMatters) {
  BoxCollider* box = Box("Bone", Vector3(0, 5, 0), Vector3(0.4f, 0.4f, 0.4f));
  Rigidbody* body = Body(box->gameObject(), true);
  box->SetEnabled(false);
  Transform* bone = box->transform();
  auto animate = [&](float toX) {
    for (int i = 1; i <= 10; ++i) {
      bone->SetPosition(Vector3(toX * static_cast<float>(i) / 10.0f, 5, 0));
      Frames(1);
    }
  };
  animate(4);
  EXPECT_NEAR(body->position().x, 4.0f, 1e-5f) << "the body reads where its bone is";

  box->SetEnabled(true);
  Physics::SyncTransforms();  // one sync: the collider joins its body in it
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(4, 10, 0), Vector3(0, -1, 0), hit)) << "the collider is on where the bone is";
  EXPECT_EQ(hit.collider, box);
  EXPECT_NEAR(hit.point.y, 5.2f, 0.01f);
  EXPECT_FALSE(Physics::Raycast(Vector3(0, 10, 0), Vector3(0, -1, 0), hit)) << "nothing is left where it started";

  // Off again and carried on, then let go as a ragdoll does: the bone falls from where it is now.
  box->SetEnabled(false);
  animate(8);
  body->SetIsKinematic(false);
  box->SetEnabled(true);
  body->SetVelocity(Vector3(0));
  Frames(5);
  EXPECT_NEAR(bone->position().x, 8.0f, 0.01f);
  EXPECT_LT(bone->position().y, 5.0f);
  EXPECT_GT(bone->position().y, 4.5f) << "fell five steps from its own height, not from elsewhere";
  EXPECT_LT(Magnitude(Vector3(body->velocity().x, 0, body->velocity().z)), 0.01f) << "no speed from the catch-up";
}

TEST_F(BodyTest, MeshCollidersStayStaticAndBadDataIsLogged) {
  LogCapture capture;
  SceneObject* cart = Object("Cart", Vector3(0, 0, 0));
  Body(cart, false);
  auto* mesh = Object("Deck", Vector3(0, 0, 0), cart->transform())->AddComponent<MeshCollider>();
  mesh->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 2, 1});
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "mesh colliders are static only"));
  EXPECT_FALSE(mesh->IsInWorld());

  auto* broken = Object("Broken", Vector3(0, 0, 0))->AddComponent<MeshCollider>();
  broken->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 2, 9, 0, 2});
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "not a multiple of 3"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "indexes outside the 3 vertices"));
  EXPECT_FALSE(broken->IsInWorld());

  auto* nanBox = Object("NanBox", Vector3(0, 0, 0))->AddComponent<BoxCollider>();
  nanBox->SetSize(Vector3(NAN, 1, 1));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "BoxCollider on 'NanBox'"));
  EXPECT_FALSE(nanBox->IsInWorld());
  capture.Clear();
  Frames(3);  // logged once, not every step
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);
  nanBox->SetSize(Vector3(1, 1, 1));
  EXPECT_TRUE(nanBox->IsInWorld());
}

TEST_F(BodyTest, ScaleAppliesToShapes) {
  BoxCollider* box = Box("Scaled", Vector3(0, 0, 0), Vector3(1, 1, 1));
  box->transform()->SetLocalScale(Vector3(4, 2, 1));
  Frames(1);
  Bounds b = box->bounds();
  EXPECT_NEAR(b.extents.x, 2.0f, 1e-4f);
  EXPECT_NEAR(b.extents.y, 1.0f, 1e-4f);
  EXPECT_NEAR(b.extents.z, 0.5f, 1e-4f);
}

TEST_F(BodyTest, CharacterJointHoldsTheBonesTogether) {
  // An upper arm pinned to the world at its top, a forearm hanging from the arm's bottom.
  SceneObject* arm = Object("Arm", Vector3(0, 10, 0));
  arm->AddComponent<CapsuleCollider>()->SetHeight(1.0f);
  arm->GetComponent<CapsuleCollider>()->SetRadius(0.1f);
  Body(arm, false);
  auto* shoulder = arm->AddComponent<CharacterJoint>();
  shoulder->m_Anchor = Vector3(0, 0.5f, 0);
  shoulder->Refresh();

  SceneObject* forearm = Object("Forearm", Vector3(0, 9, 0));
  auto* f = forearm->AddComponent<CapsuleCollider>();
  f->SetHeight(1.0f);
  f->SetRadius(0.1f);
  Rigidbody* forearmBody = Body(forearm, false);
  auto* elbow = forearm->AddComponent<CharacterJoint>();
  elbow->m_Anchor = Vector3(0, 0.5f, 0);
  elbow->m_ConnectedBody = arm->GetComponent<Rigidbody>();
  elbow->Refresh();
  EXPECT_TRUE(shoulder->IsActive());
  EXPECT_TRUE(elbow->IsActive());

  forearmBody->AddForce(Vector3(3, 0, 0), ForceMode::Impulse);
  Frames(100);
  // The pivots stay together: shoulder at (0, 10.5), elbow where the arm's bottom is.
  Vector3 shoulderPoint = arm->transform()->TransformPoint(Vector3(0, 0.5f, 0));
  EXPECT_LT(Magnitude(shoulderPoint - Vector3(0, 10.5f, 0)), 0.05f);
  Vector3 armBottom = arm->transform()->TransformPoint(Vector3(0, -0.5f, 0));
  Vector3 elbowPoint = forearm->transform()->TransformPoint(Vector3(0, 0.5f, 0));
  EXPECT_LT(Magnitude(armBottom - elbowPoint), 0.05f);
  // Nothing fell away.
  EXPECT_GT(forearm->transform()->position().y, 8.0f);

  // Removing the arm's body releases the elbow; putting it back rebuilds it.
  arm->GetComponent<Rigidbody>()->SetEnabled(false);
  EXPECT_FALSE(elbow->IsActive());
  arm->GetComponent<Rigidbody>()->SetEnabled(true);
  Frames(1);
  EXPECT_TRUE(elbow->IsActive());
}

TEST_F(BodyTest, CharacterJointKeepsTheSwingWithinItsLimit) {
  // A bone hanging from a pivot at the origin, with gravity pulling sideways: free, it would swing
  // up to horizontal; its joint allows 20 degrees.
  Physics::SetGravity(Vector3(9.81f, 0, 0));
  SceneObject* bone = Object("Bone", Vector3(0, -0.5f, 0));
  auto* shape = bone->AddComponent<CapsuleCollider>();
  shape->SetRadius(0.1f);
  shape->SetHeight(1.0f);
  Body(bone, false);
  auto* joint = bone->AddComponent<CharacterJoint>();
  joint->m_Anchor = Vector3(0, 0.5f, 0);
  joint->m_Axis = Vector3(0, -1, 0);
  joint->m_SwingAxis = Vector3(0, 0, 1);
  joint->m_TwistLimit = 5;
  joint->m_Swing1Limit = 20;
  joint->m_Swing2Limit = 20;
  joint->Refresh();
  Frames(150);
  Vector3 along = bone->transform()->rotation() * Vector3(0, -1, 0);
  float swing = Angle(along, Vector3(0, -1, 0));
  EXPECT_GT(swing, 15.0f);
  EXPECT_LT(swing, 25.0f);
  EXPECT_GT(along.x, 0.0f);  // swung the way gravity pulls
  Vector3 pivot = bone->transform()->TransformPoint(Vector3(0, 0.5f, 0));
  EXPECT_LT(Magnitude(pivot), 0.05f);
}

TEST_F(BodyTest, CharacterJointWithoutABodyIsLoggedOnce) {
  LogCapture capture;
  SceneObject* lonely = Object("Lonely", Vector3(0, 0, 0));
  auto* joint = lonely->AddComponent<CharacterJoint>();
  Body(Object("Other", Vector3(3, 0, 0)), false);  // bodies coming and going retry pending joints
  Frames(2);
  EXPECT_FALSE(joint->IsActive());
  EXPECT_EQ(capture.Count(LogLevel::Error, "needs a Rigidbody"), 1);
}

}  // namespace
}  // namespace Engine::PhysicsTests
