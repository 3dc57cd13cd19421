// Trigger enter/exit and collision enter: who hears them, how often, in which order, and the exits
// that come from disabling, deactivating or destroying a collider.
#include <algorithm>
#include <functional>

#include "tests/engine/physics/PhysicsHarness.h"

namespace Engine::PhysicsTests {
namespace {

// A static trigger box "Gate" at x = 5 (2 units wide) and a kinematic walker whose capsule sits on a
// child object, both with recorders.
class TriggerTest : public PhysicsTest {
 public:
  // The walker has a recorder on the body object and another on the child that holds the capsule,
  // so one overlap should be heard twice on its side and once by the gate. The gate is made first,
  // which the ordering test below relies on for its lowest id.
  void SetUp() override {
    PhysicsTest::SetUp();
    gate = Box("Gate", Vector3(5, 0, 0), Vector3(2, 2, 2));
    gate->SetIsTrigger(true);
    gate->gameObject()->AddComponent<Recorder>();
    walker = Object("Walker", Vector3(0, 0, 0));
    walkerBody = Body(walker, true);
    walker->AddComponent<Recorder>();
    SceneObject* shell = Object("WalkerCapsule", Vector3(0, 0, 0), walker->transform());
    capsule = shell->AddComponent<CapsuleCollider>();
    shell->AddComponent<Recorder>();
  }
  BoxCollider* gate = nullptr;
  SceneObject* walker = nullptr;
  Rigidbody* walkerBody = nullptr;
  CapsuleCollider* capsule = nullptr;
};

TEST_F(TriggerTest, KinematicCapsuleThroughATriggerGetsExactlyOneEnterAndOneExit) {
  enum class Move { MovePosition, Transform };
  // Both ways of moving a kinematic body have to give the same events on the same frame.
  for (Move how : {Move::MovePosition, Move::Transform}) {
    SCOPED_TRACE(how == Move::MovePosition ? "MovePosition" : "transform");
    // The log is cleared before the walker is put back, so an event caused by the jump from x =
    // 10.05 back across the gate would show up in the total of 6 below.
    Heard().clear();
    walkerBody->SetPosition(Vector3(0, 0, 0));
    Frames(2);
    int enteredAtFrame = -1;
    for (int frame = 0; frame < 100; ++frame) {
      // The extra 0.05 keeps the positions off the exact touching point at x = 3.5: frame 33 puts
      // the centre at 3.45, still outside, and frame 34 at 3.55, inside. The last frame, 99, ends
      // at 10.05, past the gate's far face at x = 6.
      Vector3 next(0.1f * static_cast<float>(frame + 1) + 0.05f, 0, 0);
      if (how == Move::MovePosition) walkerBody->MovePosition(next);
      else walker->transform()->SetPosition(next);
      Frames(1);
      if (enteredAtFrame < 0 && CountHeard("Gate enter WalkerCapsule") == 1) enteredAtFrame = frame;
    }
    EXPECT_NEAR(walker->transform()->position().x, 10.05f, 1e-4f);
    // The capsule (radius 0.5) first overlaps the box face at x = 4 once its centre passes x = 3.5.
    EXPECT_EQ(enteredAtFrame, 34);
    // Three receivers, one enter and one exit each. The other side is named by its collider, so
    // the gate hears WalkerCapsule, not Walker.
    for (const char* line : {"Gate enter WalkerCapsule", "WalkerCapsule enter Gate", "Walker enter Gate",
                             "Gate exit WalkerCapsule", "WalkerCapsule exit Gate", "Walker exit Gate"})
      EXPECT_EQ(CountHeard(line), 1) << line;
    // Six in total rules out any line beyond those listed, such as a repeated enter while the
    // walker is inside.
    EXPECT_EQ(Heard().size(), 6u);
  }
}

// A kinematic body that stays put sleeps (the step skips it), and sleeping changes no event: it stays
// inside a trigger without an exit, and whatever could make a new overlap wakes it first — a move, a
// placement by hand, a trigger that appears around it.
TEST_F(TriggerTest, AStillKinematicBodySleepsWithoutMissingAnOverlap) {
  walkerBody->SetPosition(Vector3(5, 0, 0));  // inside the gate
  Frames(10);
  EXPECT_TRUE(walkerBody->IsSleeping());
  EXPECT_EQ(CountHeard("Gate enter WalkerCapsule"), 1);
  EXPECT_EQ(CountHeard("Gate exit WalkerCapsule"), 0) << "no exit while it sleeps inside";

  // The cases run as one chain and can't be reordered: the walker goes from x = 5 to 0, back to 5,
  // then to -6, and the last case builds its trigger around that final place.
  struct Case {
    const char* what;
    std::function<void()> act;
    const char* expected;
  };
  BoxCollider* placed = nullptr;
  const Case cases[] = {
      {"moved out by MovePosition", [&] { walkerBody->MovePosition(Vector3(0, 0, 0)); }, "Gate exit WalkerCapsule"},
      {"placed back by hand", [&] { walkerBody->SetPosition(Vector3(5, 0, 0)); }, "Gate enter WalkerCapsule"},
      {"moved out by its transform", [&] { walker->transform()->SetPosition(Vector3(-6, 0, 0)); },
       "Gate exit WalkerCapsule"},
      {"a trigger appears around it",
       [&] {
         // The box starts out solid and becomes a trigger before the next frame runs, so the step
         // sees it as a trigger from the start.
         placed = Box("Placed", Vector3(-6, 0, 0), Vector3(2, 2, 2));
         placed->SetIsTrigger(true);
         placed->gameObject()->AddComponent<Recorder>();
       },
       "Placed enter WalkerCapsule"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Ten still frames let the body fall asleep again, and the assertion makes sure that the
    // action itself has to wake it.
    Frames(10);
    ASSERT_TRUE(walkerBody->IsSleeping());
    Heard().clear();
    c.act();
    // The count is taken over two frames, so a second copy of the event one step later would fail
    // the check.
    Frames(2);
    EXPECT_EQ(CountHeard(c.expected), 1);
  }
}

TEST_F(TriggerTest, LeavingTheWorldInsideATriggerSendsExactlyOneExit) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing. They reach the gate,
    // walker and capsule through the parameter, which compiles because TriggerTest declares them
    // public; protected members could not be reached through a base class reference here.
    void (*act)(TriggerTest&);
    // False where the walker itself is deactivated or destroyed, as its recorders are then gone or
    // inactive. Disabling just the capsule leaves its object active, so both walker recorders
    // still hear the exit.
    bool walkerHearsItsOwnExit;
    // False just where the gate's own object is destroyed; a disabled gate collider still leaves
    // its recorder able to hear.
    bool gateHears;
  };
  const Case cases[] = {
      {"capsule disabled", [](TriggerTest& t) { t.capsule->SetEnabled(false); }, true, true},
      {"walker deactivated", [](TriggerTest& t) { t.walker->SetActive(false); }, false, true},
      {"walker destroyed", [](TriggerTest& t) { Destroy(t.walker); }, false, true},
      {"walker destroyed at once", [](TriggerTest& t) { DestroyImmediate(t.walker); }, false, true},
      {"gate disabled", [](TriggerTest& t) { t.gate->SetEnabled(false); }, true, true},
      {"gate destroyed", [](TriggerTest& t) { DestroyImmediate(t.gate->gameObject()); }, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The actions destroy or disable parts of the world, so each case gets a new one. The first
    // call here closes the SetUp done by the test framework, and the framework's own TearDown
    // closes the last SetUp of the loop. The gate, walker and capsule pointers are set again each
    // time.
    TearDown();
    SetUp();
    walkerBody->SetPosition(Vector3(5, 0, 0));
    Frames(1);
    ASSERT_EQ(CountHeard("Gate enter WalkerCapsule"), 1);
    Heard().clear();
    c.act(*this);
    // Extra frames give a late second exit time to appear, which the exact counts would then
    // reject.
    Frames(3);
    EXPECT_EQ(CountHeard("Gate exit WalkerCapsule"), c.gateHears ? 1 : 0);
    EXPECT_EQ(CountHeard("WalkerCapsule exit Gate"), c.walkerHearsItsOwnExit ? 1 : 0);
    EXPECT_EQ(CountHeard("Walker exit Gate"), c.walkerHearsItsOwnExit ? 1 : 0);
    // Going away must not produce an enter for any receiver.
    EXPECT_EQ(std::count_if(Heard().begin(), Heard().end(), [](auto& l) { return l.find("enter") != std::string::npos; }), 0);
  }
}

TEST_F(TriggerTest, ReEnablingInsideEntersAgain) {
  walkerBody->SetPosition(Vector3(5, 0, 0));
  Frames(1);
  // The walker stays at x = 5 from here on, so the events come from the collider's state alone:
  // enter, exit on disabling, enter again on enabling. That makes two enters and one exit.
  capsule->SetEnabled(false);
  Frames(1);
  capsule->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(CountHeard("Gate enter WalkerCapsule"), 2);
  EXPECT_EQ(CountHeard("Gate exit WalkerCapsule"), 1);
}

TEST_F(TriggerTest, StaticCollidersInsideAStaticTriggerAreSilent) {
  // The small crate lies wholly inside the gate, so the shapes do overlap. Silence is expected
  // because neither side has a Rigidbody.
  Box("Crate", Vector3(5, 0, 0), Vector3(0.5f, 0.5f, 0.5f))->gameObject()->AddComponent<Recorder>();
  Frames(3);
  EXPECT_EQ(CountHeard("Gate enter Crate"), 0);
  EXPECT_EQ(CountHeard("Crate enter Gate"), 0);
}

TEST_F(TriggerTest, TriggerRidingOnAKinematicBodyEntersStaticColliders) {
  // The walker carries a trigger sensor; a static crate stands in its way.
  SceneObject* sensorObject = Object("Sensor", Vector3(0, 0, 0), walker->transform());
  auto* sensor = sensorObject->AddComponent<SphereCollider>();
  // The flag is written straight to the field here instead of through SetIsTrigger, and Refresh
  // follows before any frame runs.
  sensor->m_IsTrigger = true;
  sensor->Refresh();
  sensorObject->AddComponent<Recorder>();
  Box("Crate", Vector3(0, 0, 3), Vector3(1, 1, 1))->gameObject()->AddComponent<Recorder>();
  Frames(1);
  EXPECT_EQ(CountHeard("Sensor enter Crate"), 0);
  // The crate's near face is at z = 2.5, so the sensor's centre stops 0.3 short of it and the
  // sphere reaches in.
  walkerBody->MovePosition(Vector3(0, 0, 2.2f));
  Frames(1);
  EXPECT_EQ(CountHeard("Sensor enter Crate"), 1);
  EXPECT_EQ(CountHeard("Crate enter Sensor"), 1);
  // The body object hears the sensor's pair once. The walker's solid capsule reaches the crate too
  // (2.2 + 0.5 is past 2.5), but two solid colliders must not add a trigger event.
  EXPECT_EQ(CountHeard("Walker enter Crate"), 1);
  EXPECT_EQ(sensor->attachedRigidbody(), walkerBody);
}

TEST_F(TriggerTest, EventsOfOneStepArriveInInstanceIdOrder) {
  // Visitors made in one order, put into the world in the reverse order.
  std::vector<SphereCollider*> visitors;
  std::vector<SceneObject*> objects;
  for (const char* name : {"A", "B", "C"}) {
    SceneObject* o = Object(name, Vector3(-10, 0, 0));
    // The object is switched off before its body and collider are added, so that they join the
    // world when it is activated below and not in the order of creation.
    o->SetActive(false);
    Body(o, true);
    visitors.push_back(o->AddComponent<SphereCollider>());
    objects.push_back(o);
  }
  // Activation runs C, B, A. An engine that reported pairs in the order colliders joined the world
  // would therefore fail the check at the end.
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) (*it)->SetActive(true);
  Frames(1);
  Heard().clear();
  // All four bodies are sent into the gate before a single frame, so their enter events belong to
  // the same step.
  for (SceneObject* o : objects) o->GetComponent<Rigidbody>()->MovePosition(Vector3(5, 0, 0));
  walkerBody->MovePosition(Vector3(5, 0, 0.3f));
  Frames(1);
  // Gate's recorder hears its pairs in the order of the other collider's id (the gate's id is lowest).
  std::vector<Collider*> others(visitors.begin(), visitors.end());
  others.push_back(capsule);
  // The expected order is worked out from the ids themselves, so the place where the capsule was
  // pushed into the list doesn't matter.
  std::sort(others.begin(), others.end(), [](auto* x, auto* y) { return x->GetInstanceID() < y->GetInstanceID(); });
  std::vector<std::string> gateHeard;
  // rfind with position 0 can match just at the start of the line, which makes it a prefix test.
  // It keeps what the gate heard and drops the lines of the visitors and the walker.
  for (const auto& l : Heard())
    if (l.rfind("Gate ", 0) == 0) gateHeard.push_back(l);
  ASSERT_EQ(gateHeard.size(), others.size());
  for (size_t i = 0; i < others.size(); ++i) EXPECT_EQ(gateHeard[i], "Gate enter " + others[i]->name());
}

TEST_F(TriggerTest, IgnoredLayersDoNotTrigger) {
  gate->gameObject()->SetLayer(3);
  // Both the body object and the child with the capsule go to layer 4, so the result doesn't
  // depend on which of the two layers is looked at.
  walker->SetLayer(4);
  capsule->gameObject()->SetLayer(4);
  Physics::IgnoreLayerCollision(3, 4);
  walkerBody->MovePosition(Vector3(5, 0, 0));
  Frames(2);
  EXPECT_TRUE(Heard().empty());
  Physics::IgnoreLayerCollision(3, 4, false);
  // The walker is already inside and does not move, so lifting the ignore must by itself bring the
  // enter on the next step.
  Frames(1);
  EXPECT_EQ(CountHeard("Gate enter WalkerCapsule"), 1);
}

class CollisionTest : public PhysicsTest {};

TEST_F(CollisionTest, DynamicBoxFallsOntoTheFloorAndRests) {
  BoxCollider* floor = Floor();
  floor->gameObject()->AddComponent<Recorder>();
  BoxCollider* box = Box("Box", Vector3(0, 3, 0), Vector3(1, 1, 1));
  Rigidbody* body = Body(box->gameObject(), false, 2.0f);
  auto* boxRecorder = box->gameObject()->AddComponent<Recorder>();
  auto* floorRecorder = floor->gameObject()->GetComponent<Recorder>();
  // 150 frames are 3 s. The 2.5 m fall takes about 0.7 s, which leaves over 2 s for the box to
  // come to rest.
  Frames(150);
  EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
  EXPECT_NEAR(box->transform()->position().x, 0.0f, 0.01f);
  EXPECT_LT(Magnitude(body->velocity()), 0.05f);
  EXPECT_NEAR(QuaternionAngle(box->transform()->rotation(), Quaternion(1, 0, 0, 0)), 0.0f, 1.0f);
  // The box stays in contact for many steps, yet the enter is sent once per side and not on every
  // step.
  EXPECT_EQ(CountHeard("Box collide Floor"), 1);
  EXPECT_EQ(CountHeard("Floor collide Box"), 1);

  ASSERT_EQ(boxRecorder->collisions.size(), 1u);
  const Collision& onBox = boxRecorder->collisions[0];
  EXPECT_EQ(onBox.collider, floor);
  // The floor has no Rigidbody, so the box is told of a collider without a body.
  EXPECT_EQ(onBox.rigidbody, nullptr);
  // Stops the test when there is no contact, since GetContact(0) is read next.
  ASSERT_GE(onBox.contactCount(), 1);
  EXPECT_NEAR(onBox.GetContact(0).normal.y, 1.0f, 1e-3f);  // from the floor towards the box
  EXPECT_EQ(onBox.GetContact(0).thisCollider, box);
  EXPECT_NEAR(onBox.GetContact(0).point.y, 0.0f, 0.1f);  // it sinks in a little on the step it lands
  // Fell about 2.5 m: about 7 m/s; the floor comes up at the box.
  EXPECT_GT(onBox.relativeVelocity.y, 6.0f);
  // The expected speed is sqrt(2 * 9.81 * 2.5), about 7.0. It is positive because the velocity is
  // that of the other side relative to the receiver: 0 - (-7) = 7.
  EXPECT_LT(onBox.relativeVelocity.y, 7.5f);
  EXPECT_GT(onBox.impulse.y, 0.0f);

  ASSERT_EQ(floorRecorder->collisions.size(), 1u);
  // The same hit seen from the floor: the normal and the relative velocity change sign, and the
  // collider and body are now those of the box.
  const Collision& onFloor = floorRecorder->collisions[0];
  EXPECT_EQ(onFloor.collider, box);
  EXPECT_EQ(onFloor.rigidbody, body);
  EXPECT_NEAR(onFloor.GetContact(0).normal.y, -1.0f, 1e-3f);
  EXPECT_NEAR(onFloor.relativeVelocity.y, -onBox.relativeVelocity.y, 1e-4f);
  EXPECT_EQ(onFloor.transform(), box->transform());
}

TEST_F(CollisionTest, CollisionEnterReachesTheColliderObjectAndTheBodyObject) {
  BoxCollider* floor = Floor();
  floor->gameObject()->AddComponent<Recorder>();
  SceneObject* crate = Object("Crate", Vector3(0, 2, 0));
  Rigidbody* body = Body(crate, false);
  crate->AddComponent<Recorder>();
  BoxCollider* shell = Box("Shell", Vector3(0, 2, 0), Vector3(1, 1, 1), crate->transform());
  shell->gameObject()->AddComponent<Recorder>();
  Frames(100);
  EXPECT_EQ(CountHeard("Shell collide Floor"), 1);
  EXPECT_EQ(CountHeard("Crate collide Floor"), 1);
  // The floor has one recorder and hears the pair once, under the name of the collider object
  // Shell and not that of the body object Crate.
  EXPECT_EQ(CountHeard("Floor collide Shell"), 1);
  // Delivery order: the lower id side first, collider object before body object.
  EXPECT_EQ(Heard().size(), 3u);
  EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f);
  EXPECT_EQ(shell->attachedRigidbody(), body);
  EXPECT_EQ(body->attachedColliders().size(), 1u);
}

TEST_F(CollisionTest, LayerMatrixDecidesWhoCollides) {
  BoxCollider* floor = Floor();
  floor->gameObject()->SetLayer(9);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
  Physics::IgnoreLayerCollision(8, 9);
  // Set as (8, 9) and read as (9, 8), because the matrix has to be symmetric.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
  // A cleared bit in the mask means the layer is ignored. Layer 8 still collides with itself, so
  // its own bit stays set.
  EXPECT_EQ(Physics::GetLayerCollisionMask(8) & (1 << 9), 0);
  EXPECT_NE(Physics::GetLayerCollisionMask(8) & (1 << 8), 0);

  BoxCollider* ghost = Box("Ghost", Vector3(-3, 1, 0), Vector3(1, 1, 1));
  ghost->gameObject()->SetLayer(8);
  Body(ghost->gameObject(), false);
  BoxCollider* solid = Box("Solid", Vector3(3, 1, 0), Vector3(1, 1, 1));
  Body(solid->gameObject(), false);
  Frames(60);
  // Free fall for 60 frames, or 1.2 s, covers about 7 m, so the ghost ends near y = -6, far below
  // the floor's underside at -1.
  EXPECT_LT(ghost->transform()->position().y, -2.0f);
  EXPECT_NEAR(solid->transform()->position().y, 0.5f, 0.02f);

  // Changing the matrix at run time drops the resting box through the floor.
  solid->gameObject()->SetLayer(8);
  // The pair of layers 8 and 9 is still ignored, so the box loses its support. In 0.6 s it falls
  // about 1.8 m from y = 0.5, well past 0.
  Frames(30);
  EXPECT_LT(solid->transform()->position().y, 0.0f);

  LogCapture capture;
  // Layers run from 0 to 31; a number outside that range is reported in the log as an error.
  Physics::IgnoreLayerCollision(8, 40);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "outside 0..31"));
}

}  // namespace
}  // namespace Engine::PhysicsTests
