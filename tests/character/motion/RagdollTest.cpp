// Pushing, falling as a ragdoll and getting up, with the game's own character templates (their rig,
// animator, clips and abilities) on a plain floor: a hit lays the body on the floor (no bone under it,
// none thrown away), it gets up where it lies once the wait is over, the push clip's moment of contact
// pushes the closest character in front, and the push rules (angle, player, already down, the first
// of equals, five colliders at most) and the death rules hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/BaseCharacter.h"
#include "character/CharacterSkin.h"
#include "character/CharacterSkinHandler.h"
#include "character/Health.h"
#include "character/PushCharacter.h"
#include "character/PushableCharacter.h"
#include "character/Ragdoll.h"
#include "engine/animation/Animator.h"
#include "engine/animation/HumanBodyBones.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/physics/Rigidbody.h"
#include "tests/character/motion/MotionTestWorld.h"

namespace MotionTest {
namespace {

using Controller::Character::BaseCharacter;
using Controller::Character::Health;
using Controller::Character::PushableCharacter;
using Controller::Character::PushCharacter;
using Controller::Character::Ragdoll;
using Engine::HumanBodyBones;
using Toolkit::EventHandler;

struct Fallen {
  TestCharacter c;
  BaseCharacter* character = nullptr;
  Ragdoll* ragdoll = nullptr;
  PushableCharacter* pushable = nullptr;
  PushCharacter* pusher = nullptr;
  Engine::Animator* animator = nullptr;
  Engine::Transform* Bone(HumanBodyBones bone) const { return animator->GetBoneTransform(bone); }
};

class RagdollTest : public MotionWorld {
 protected:
  RagdollTest() {
    Engine::Resources::Clear();
    Box("Floor", {0, -5, 0}, {40, 10, 40});
    Engine::Physics::SyncTransforms();
  }
  ~RagdollTest() override { Engine::Resources::Clear(); }

  /// A character of Templates/Characters/<name> standing at `feet`, facing `yaw`; no error logged.
  Fallen Spawn(const std::string& name, const Vector3& feet, float yaw = 0) {
    Engine::LogCapture log;
    Fallen f;
    auto asset = Engine::Resources::Load<Engine::Template>("Templates/Characters/" + name);
    if (!asset) {
      ADD_FAILURE() << "no template " << name;
      return f;
    }
    f.c.object = asset->Instantiate(feet, Engine::Euler(0, yaw, 0));
    world.StepBy(0);
    for (const auto& entry : log.Entries())
      if (entry.level == Engine::LogLevel::Error) ADD_FAILURE() << name << ": " << entry.message;
    f.c.motor = f.c.object->GetComponent<CharacterLocomotion>();
    f.c.handler = f.c.object->GetComponent<CharacterLocomotionHandler>();
    f.c.abilities = f.c.object->GetComponent<CharacterAbilities>();
    f.c.capsule = f.c.object->GetComponent<Engine::CapsuleCollider>();
    f.c.body = f.c.object->GetComponent<Engine::Rigidbody>();
    f.character = f.c.object->GetComponent<BaseCharacter>();
    f.animator = f.c.object->GetComponent<Engine::Animator>();
    if (f.c.abilities) {
      f.ragdoll = f.c.abilities->GetAbility<Ragdoll>();
      f.pushable = f.c.abilities->GetAbility<PushableCharacter>();
      f.pusher = f.c.abilities->GetAbility<PushCharacter>();
    }
    EXPECT_TRUE(f.c.motor && f.c.abilities && f.ragdoll && f.pushable && f.animator) << name;
    return f;
  }

  static void Hit(Fallen& f, const Vector3& force) {
    EventHandler::Execute<BaseCharacter*, Vector3>(f.c.object, Toolkit::CharacterEvents::OnCharacterPush, nullptr, force);
  }
};

TEST_F(RagdollTest, AHitLaysTheBodyOnTheFloorAndItGetsUpWhereItLies) {
  Fallen f = Spawn("Bot", {0, 0, 0});
  ASSERT_TRUE(f.ragdoll && f.pushable);
  StepSeconds(0.5f);
  ASSERT_EQ(f.ragdoll->Rigidbodies().size(), 11u) << "a body on each weight-bearing bone";
  for (const auto& body : f.ragdoll->Rigidbodies()) EXPECT_TRUE(body->isKinematic());

  std::vector<bool> pushed;
  EventHandler::Subscribe(f.c.object, Toolkit::Events::OnCharacterStartStopPushed,
                          Engine::Delegate<void(bool)>::Lambda(nullptr, [&](bool down) { pushed.push_back(down); }));
  // An enemy's hit from behind: force 40 x 100 x (up + forward).
  Hit(f, 4000.0f * (Engine::Vec3::up + Engine::Vec3::forward));
  ASSERT_TRUE(f.ragdoll->IsActive());
  ASSERT_EQ(pushed, std::vector<bool>{true});
  EXPECT_FALSE(f.c.capsule->enabled()) << "the capsule gives way to the bones";
  EXPECT_FALSE(f.animator->enabled());

  // While it falls and lies: no bone through the floor (a limb striking it may sink a few centimetres
  // for a step before the contact pushes it out; lying, none is under it), none thrown far, and the
  // body comes down to the floor.
  const Vector3 start = f.c.Position();
  float lowestBone = 10, lowestLying = 10, highestBone = -10, farthest = 0;
  for (int step = 0; step < 60; ++step) {  // the 1.25 s wait minus a little
    StepFixed();
    for (int b = 0; b < Engine::kHumanBoneCount; ++b) {
      Engine::Transform* bone = f.Bone(static_cast<HumanBodyBones>(b));
      if (!bone) continue;
      const Vector3 p = bone->position();
      lowestBone = std::min(lowestBone, p.y);
      if (step >= 45) lowestLying = std::min(lowestLying, p.y);
      highestBone = std::max(highestBone, p.y);
      farthest = std::max(farthest, glm::length(Engine::Vector2(p.x - start.x, p.z - start.z)));
    }
  }
  EXPECT_GT(lowestBone, -0.06f) << "a bone went through the floor";
  EXPECT_GT(lowestLying, -0.01f) << "a bone lies under the floor";
  EXPECT_LT(highestBone, 2.6f) << "thrown up";
  EXPECT_LT(farthest, 3.0f) << "thrown away";
  EXPECT_LT(f.Bone(HumanBodyBones::Hips)->position().y, 0.4f) << "it fell";
  EXPECT_TRUE(f.pushable->IsSkinGrounded());
  EXPECT_TRUE(f.ragdoll->IsActive()) << "still down within the wait";
  const Vector3 spine = f.Bone(HumanBodyBones::Spine)->position();

  // Up again: the getting up displaces the ragdoll once the wait is over, where the body lay.
  for (int i = 0; i < 30 && !f.pushable->IsActive(); ++i) StepFixed();
  ASSERT_TRUE(f.pushable->IsActive());
  EXPECT_FALSE(f.ragdoll->IsActive());
  EXPECT_TRUE(f.c.capsule->enabled());
  EXPECT_TRUE(f.animator->enabled());
  for (const auto& body : f.ragdoll->Rigidbodies()) EXPECT_TRUE(body->isKinematic());
  EXPECT_LT(glm::length(Engine::Vector2(f.c.Position().x - spine.x, f.c.Position().z - spine.z)), 0.05f);
  const int side = f.animator->GetInteger("AbilityIntData");
  EXPECT_TRUE(side == 1 || side == 2) << side;
  // The get-up clip ends it ("OnCharacterAnimatorPushRevealComplete" at 1.75 s).
  StepSeconds(2.2f);
  EXPECT_FALSE(f.pushable->IsActive());
  EXPECT_EQ(pushed, (std::vector<bool>{true, false}));
  EXPECT_NEAR(f.c.Position().y, 0.0f, 0.03f) << "stands on the floor";
  EXPECT_NEAR(f.Bone(HumanBodyBones::Hips)->localPosition().y, 0.95f, 0.2f);
}

TEST_F(RagdollTest, ThePushClipPushesTheClosestCharacterInFrontAtItsMomentOfContact) {
  Fallen pusher = Spawn("Bot", {0, 0, 0});
  Fallen near = Spawn("Bot", {0, 0, 0.9f}, 180);
  Fallen behind = Spawn("Bot", {0, 0, -0.8f});
  StepSeconds(0.3f);
  ASSERT_NE(pusher.pusher, nullptr);
  std::vector<Vector3> forces;
  EventHandler::Subscribe(near.c.object, Toolkit::CharacterEvents::OnCharacterPush,
                          Engine::Delegate<void(BaseCharacter*, Vector3)>::Lambda(
                              nullptr, [&](BaseCharacter* from, Vector3 force) {
                                EXPECT_EQ(from, pusher.character);
                                forces.push_back(force);
                              }));
  ASSERT_TRUE(pusher.c.abilities->TryStartAbility(pusher.pusher));
  StepSeconds(0.2f);
  EXPECT_TRUE(forces.empty()) << "not before the clip's moment of contact (0.32 s)";
  StepSeconds(0.3f);
  ASSERT_EQ(forces.size(), 1u);
  EXPECT_NEAR(forces[0].y, 4000, 1);
  EXPECT_NEAR(forces[0].z, 4000, 1);
  EXPECT_TRUE(near.ragdoll->IsActive());
  EXPECT_FALSE(behind.ragdoll->IsActive()) << "the one behind is not in front";
  // The clip ends the push; the cool-down follows.
  StepSeconds(0.6f);
  EXPECT_FALSE(pusher.pusher->IsActive());
  EXPECT_FALSE(pusher.pusher->CanStartAbility()) << "within the 0.26 s cool-down";
  StepSeconds(0.3f);
  EXPECT_TRUE(pusher.pusher->CanStartAbility());
}

TEST_F(RagdollTest, WhoMayBePushed) {
  Fallen pusher = Spawn("Bot", {0, 0, 0});
  ASSERT_NE(pusher.pusher, nullptr);
  struct Row {
    const char* what;
    float angle;  // degrees off the pusher's forward
    float distance;
    bool pushable;
  };
  const Row rows[] = {{"straight ahead", 0, 0.9f, true},
                      {"59 degrees off", 59, 0.9f, true},
                      {"61 degrees off", 61, 0.9f, false},
                      {"behind", 180, 0.9f, false}};
  float x = 6;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const float a = row.angle * Engine::Mathf::Deg2Rad;
    pusher.c.motor->Teleport({x, 0, 0});
    Fallen target = Spawn("Bot", {x + std::sin(a) * row.distance, 0, std::cos(a) * row.distance});
    StepFixed(2);
    BaseCharacter* found = nullptr;
    EXPECT_EQ(pusher.pusher->TryGetClosestEnemy(found), row.pushable);
    EXPECT_EQ(found, row.pushable ? target.character : nullptr);
    target.c.object->SetActive(false);
    x += 6;
  }

  // Already down or getting up: not again.
  pusher.c.motor->Teleport({-6, 0, 0});
  Fallen down = Spawn("Bot", {-6, 0, 0.9f});
  StepFixed(2);
  BaseCharacter* found = nullptr;
  ASSERT_TRUE(pusher.pusher->TryGetClosestEnemy(found));
  Hit(down, Vector3(0));
  EXPECT_TRUE(down.ragdoll->IsActive());
  EXPECT_FALSE(down.pushable->CanBePushed());
  EXPECT_FALSE(pusher.pusher->TryGetClosestEnemy(found));
  // A second push while down changes nothing and schedules no second end.
  const int pending = Toolkit::Scheduler::ScheduledEventsCount();
  Hit(down, 4000.0f * Engine::Vec3::up);
  EXPECT_EQ(Toolkit::Scheduler::ScheduledEventsCount(), pending);
}

TEST_F(RagdollTest, OfEqualDistancesTheFirstFoundWinsAndOnlyFiveCollidersCount) {
  Fallen pusher = Spawn("Bot", {0, 0, 0});
  ASSERT_NE(pusher.pusher, nullptr);
  pusher.pusher->m_CheckAngle = false;
  // Two at the same horizontal distance: the first in the overlap results (lowest instance id) wins.
  Fallen first = Spawn("Bot", {0.8f, 0, 0});
  Fallen second = Spawn("Bot", {-0.8f, 0, 0});
  StepFixed(2);
  BaseCharacter* found = nullptr;
  ASSERT_TRUE(pusher.pusher->TryGetClosestEnemy(found));
  EXPECT_EQ(found, first.character);
  first.c.object->SetActive(false);
  second.c.object->SetActive(false);

  // Five colliders nearer in instance order fill the buffer (boxes on the characters' layer), so the
  // character behind them is never examined.
  pusher.c.motor->Teleport({10, 0, 0});
  for (int i = 0; i < 5; ++i)
    Box("Crate", {10.0f + 0.5f * static_cast<float>(i - 2), 1.0f, 0.6f}, {0.2f, 0.2f, 0.2f}, {0, 0, 0},
        Controller::Character::LayerManager::CharacterLayer);
  Engine::Physics::SyncTransforms();
  Fallen hidden = Spawn("Bot", {10, 0, 0.8f});
  StepFixed(2);
  EXPECT_FALSE(pusher.pusher->TryGetClosestEnemy(found));
}

TEST_F(RagdollTest, DeathKeepsTheBodyDownAndADeathWhileGettingUpFallsBackIntoTheRagdoll) {
  Fallen knocked = Spawn("Bot", {0, 0, 0});
  Fallen rising = Spawn("Bot", {5, 0, 0});
  StepSeconds(0.3f);
  Hit(knocked, Vector3(0));
  Hit(rising, Vector3(0));
  Health* health = knocked.c.object->GetComponent<Health>();
  ASSERT_NE(health, nullptr);
  health->Damage(health->CurrentHealth(), Vector3(0), Vector3(0), nullptr);
  StepSeconds(0.5f);
  // The other one gets up, and dies doing so.
  for (int i = 0; i < 120 && !rising.pushable->IsActive(); ++i) StepFixed();
  ASSERT_TRUE(rising.pushable->IsActive());
  Health* risingHealth = rising.c.object->GetComponent<Health>();
  risingHealth->Damage(risingHealth->CurrentHealth(), Vector3(0), Vector3(0), nullptr);
  EXPECT_FALSE(rising.pushable->IsActive());
  EXPECT_TRUE(rising.ragdoll->IsActive());

  StepSeconds(4);
  EXPECT_TRUE(knocked.ragdoll->IsActive()) << "a dead body never gets up";
  EXPECT_FALSE(knocked.pushable->IsActive());
  EXPECT_FALSE(knocked.pushable->WaitRevive());
  EXPECT_TRUE(rising.ragdoll->IsActive());
}

}  // namespace
}  // namespace MotionTest

namespace MotionTest {
namespace {

// A skin put on at run time brings its own bones: the ragdoll is built on them, the old skin's bodies
// go with it, and the new body falls, lies on the floor and comes back under its skin parent.
TEST_F(RagdollTest, AfterASkinSwapTheRagdollFallsOnTheNewSkinsBones) {
  Fallen f = Spawn("Bot", {0, 0, 0});
  ASSERT_TRUE(f.ragdoll);
  StepSeconds(0.2f);
  auto* skins = f.c.object->GetComponent<Controller::Character::CharacterSkinHandler>();
  ASSERT_NE(skins, nullptr);
  auto robot = Engine::Resources::Load<Engine::Template>("Templates/Skins/Character_12");
  ASSERT_NE(robot, nullptr);
  auto* skin = robot->Instantiate()->GetComponent<Controller::Character::CharacterSkin>();
  skins->SetSkin(skin);
  StepSeconds(0.2f);
  ASSERT_EQ(f.ragdoll->Rigidbodies().size(), 11u);
  for (const auto& body : f.ragdoll->Rigidbodies()) {
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->transform()->IsChildOf(skin->transform())) << body->name() << " is not on the new skin";
  }
  Hit(f, 4000.0f * (Engine::Vec3::up + Engine::Vec3::forward));
  ASSERT_TRUE(f.ragdoll->IsActive());
  EXPECT_EQ(skin->transform()->parent(), nullptr) << "the body lies in the world";
  StepSeconds(1.1f);
  EXPECT_LT(f.Bone(HumanBodyBones::Hips)->position().y, 0.4f) << "it fell";
  EXPECT_TRUE(f.Bone(HumanBodyBones::Hips)->IsChildOf(skin->transform()));
  for (int i = 0; i < 40 && f.ragdoll->IsActive(); ++i) StepFixed();
  EXPECT_FALSE(f.ragdoll->IsActive());
  EXPECT_EQ(skin->transform()->parent(), skins->SkinParent()) << "back under the skin parent";
}

}  // namespace
}  // namespace MotionTest
