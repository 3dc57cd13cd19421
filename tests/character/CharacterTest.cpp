// The character classes: initialisation and the spawned hooks, the local player, HUD monitors, the
// companion's despawn at the end of a match, the layers, and finding a collider's health.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/BaseCharacter.h"
#include "character/CharacterMonitor.h"
#include "character/CharacterMotorHooks.h"
#include "character/CharacterSpriteRendererTransparancy.h"
#include "character/ColliderExtensions.h"
#include "character/FrameworkCharacter.h"
#include "character/Health.h"
#include "character/LayerManager.h"
#include "character/NpcCharacter.h"
#include "character/PlayerCharacter.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "framework/GameMatch.h"
#include "framework/NetworkCharacter.h"
#include "tests/framework/FrameworkTestWorld.h"

namespace CharacterTest {
namespace {

using Controller::Character::BaseCharacter;
using Controller::Character::CharacterMonitor;
using Controller::Character::LayerManager;
using Controller::Character::PlayerCharacter;
using Engine::SceneObject;
using Toolkit::CharacterEvents;
using Toolkit::EventHandler;

/// A player that writes down the order of its hooks and what Local was at each.
class ProbePlayer : public PlayerCharacter {
  ENGINE_TYPE(ProbePlayer)
 public:
  // Stays null until a test points it at its own vector. Tests do so after MakeCharacter and
  // before Initialize, so hooks that run while it is null leave no entry.
  std::vector<std::string>* log = nullptr;
  void SetupCamera() override { Note("camera"); }
  void OnNetworkCharacterSpawned() override {
    // Noted before the base call, so whatever the base hook sets off is logged after "spawned".
    Note("spawned");
    PlayerCharacter::OnNetworkCharacterSpawned();
  }
  // This hook and the ones for despawned and death only take a note and don't call the base, so
  // the log shows when they are reached and nothing of what the base would do there.
  void OnNetworkCharacterWillDespawn() override { Note("will-despawn"); }
  void OnNetworkCharacterDespawned() override { Note("despawned"); }
  void OnDeath(Engine::Vector3, Engine::Vector3, SceneObject*) override { Note("death"); }
  void Note(const std::string& what) {
    // Local() is read at the moment of the note, so the suffix tells whether this player was
    // already, or still, the local one when the hook ran.
    if (log) log->push_back(what + (Local() == this ? " (local)" : ""));
  }
};

class Monitor : public CharacterMonitor {
  ENGINE_TYPE(Monitor)
 public:
  int attached = 0;
  void OnAttachCharacter(BaseCharacter* character) override {
    // Counts the call, then hands the character to the base, so that Character() can still be
    // checked after an attach.
    ++attached;
    CharacterMonitor::OnAttachCharacter(character);
  }
};

class CharacterTest : public FrameworkTest::FrameworkFixture {
 protected:
  // The scene is made before any test body runs, so the objects a test creates have a scene to
  // belong to.
  CharacterTest() { Engine::SceneManager::CreateScene("Test"); }

  // Builds a character of type C with its identity, health and companion. The object is inactive
  // while components are added, so they wake together at the final SetActive and can find each
  // other whatever the order of adding. The result is awake but not initialised: the caller still
  // has to call Initialize with an actor id.
  template <typename C> C* MakeCharacter(const std::string& name) {
    SceneObject* object = SceneObject::Create(name);
    object->SetActive(false);
    C* character = object->AddComponent<C>();
    object->AddComponent<Framework::NetworkCharacter>();
    object->AddComponent<Controller::Character::CharacterHealth>();
    object->AddComponent<Framework::Character::FrameworkCharacter>();
    object->SetActive(true);
    return character;
  }
};

TEST_F(CharacterTest, InitializeRunsTheSpawnedHooksThenTheLocalPlayerIsSet) {
  std::vector<std::string> log;
  auto* player = MakeCharacter<ProbePlayer>("Player");
  player->log = &log;
  BaseCharacter* announced = nullptr;
  // Starts as true, the opposite of what is expected, so the later check passes only if the
  // handler really ran and found Local() to be something else.
  bool localWhenAnnounced = true;
  EventHandler::Subscribe(CharacterEvents::OnLocalCharacterSpawned,
                          Engine::Delegate<void(BaseCharacter*)>::Lambda(nullptr, [&](BaseCharacter* c) {
                            announced = c;
                            localWhenAnnounced = PlayerCharacter::Local() == c;
                          }));
  EXPECT_EQ(PlayerCharacter::Local(), nullptr);
  EXPECT_FALSE(player->IsInitialized());

  player->Initialize(0);
  // Neither entry carries " (local)": both hooks run before Local() is set to this player.
  EXPECT_EQ(log, (std::vector<std::string>{"spawned", "camera"}));
  EXPECT_EQ(announced, player);
  // The event goes out before Local() is set, so a subscriber must use the character it is handed
  // and not ask Local() from inside its handler.
  EXPECT_FALSE(localWhenAnnounced);
  EXPECT_EQ(PlayerCharacter::Local(), player);
  EXPECT_TRUE(player->IsInitialized());
  EXPECT_EQ(player->ActorId(), 0);
  EXPECT_NE(player->Health(), nullptr);
  EXPECT_NE(player->NetworkCharacter(), nullptr);
}

TEST_F(CharacterTest, ABotIsNeverTheLocalPlayerAndAnnouncesNothing) {
  int announced = 0;
  EventHandler::Subscribe(CharacterEvents::OnLocalCharacterSpawned,
                          Engine::Delegate<void(BaseCharacter*)>::Lambda(nullptr, [&](BaseCharacter*) { ++announced; }));
  auto* bot = MakeCharacter<Controller::Character::NpcCharacter>("Bot");
  // Initialising a bot goes through the same call as a player, but it must leave Local() empty and
  // raise no local-character event.
  bot->Initialize(3);
  EXPECT_EQ(bot->ActorId(), 3);
  EXPECT_EQ(PlayerCharacter::Local(), nullptr);
  EXPECT_EQ(announced, 0);
  // MakeCharacter adds nothing that Agent() could return, so null is a normal result for a bot
  // built this way.
  EXPECT_EQ(bot->Agent(), nullptr);
}

TEST_F(CharacterTest, TheDeathEventAndTheDespawnReachTheCharactersHooks) {
  std::vector<std::string> log;
  auto* player = MakeCharacter<ProbePlayer>("Player");
  player->log = &log;
  player->Initialize(0);
  // Drops the "spawned" and "camera" entries, so the list compared below starts at the death.
  log.clear();
  // Far more than the starting health, so this one hit is sure to kill.
  player->Health()->Damage(1000, {}, {}, nullptr);
  player->NetworkCharacter()->Despawn();
  // The player is still the local one in all three hooks, even in "despawned"; Local() is empty
  // only after the frame that follows.
  EXPECT_EQ(log, (std::vector<std::string>{"death (local)", "will-despawn (local)", "despawned (local)"}));
  world.Step();
  EXPECT_EQ(PlayerCharacter::Local(), nullptr);
  // Every subscription on the character's object went with it.
  EXPECT_EQ(EventHandler::ScopedObjectCount(), 0u);
}

TEST_F(CharacterTest, EveryCharacterDespawnsWhenTheMatchEnds) {
  auto* player = MakeCharacter<PlayerCharacter>("Player");
  auto* bot = MakeCharacter<Controller::Character::NpcCharacter>("Bot");
  player->Initialize(0);
  bot->Initialize(1);
  // These references test false once their object is gone. After the second Step the raw pointers
  // dangle, so only the references may be used from there on.
  Engine::Ref<BaseCharacter> a(player), b(bot);
  world.Step();  // first frames: the companions' OnSpawned
  EventHandler::Execute(Toolkit::Events::OnMatchEnded, Framework::GameMatch::GameMatchResult(false, -1));
  // The end of the match only requests the destruction; the objects live until the next Step,
  // which is why the raw pointers can still be read here.
  EXPECT_TRUE(player->gameObject()->IsDestroyRequested());
  EXPECT_TRUE(bot->gameObject()->IsDestroyRequested());
  world.Step();
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  // Null means that no subscriber is left for the event, so both companions took theirs with them.
  EXPECT_EQ(EventHandler::GetActionsByName(Toolkit::Events::OnMatchEnded), nullptr);
}

TEST_F(CharacterTest, MonitorsAttachToTheLocalPlayerWhenItSpawns) {
  // Created before the player, so it has no character yet and has to learn of one from the spawn
  // event.
  auto* monitor = SceneObject::Create("HealthMonitor")->AddComponent<Monitor>();
  EXPECT_EQ(monitor->Character(), nullptr);
  auto* player = MakeCharacter<PlayerCharacter>("Player");
  player->Initialize(0);
  EXPECT_EQ(monitor->attached, 1);
  EXPECT_EQ(monitor->Character(), player);
  // Destroys at once, without a frame in between. The monitor was the event's one subscriber, so
  // its list must be gone right afterwards.
  Engine::DestroyImmediate(monitor->gameObject());
  EXPECT_EQ(EventHandler::GetActionsByName(CharacterEvents::OnLocalCharacterSpawned), nullptr);
}

TEST_F(CharacterTest, SolidLayersAreAllButIgnoreRaycastWaterAndUi) {
  // 52 is 4 + 16 + 32, the bits of layers 2, 4 and 5. Inverting it gives -53: all other bits are
  // set, including the top one, which makes the mask negative.
  EXPECT_EQ(LayerManager::SolidObjectLayers(), -53);
  for (int layer = 0; layer < 32; ++layer) {
    // Shifting moves the layer's bit to the lowest place and the & 1 drops the rest, so the
    // negative sign does no harm. For layer 5, -53 >> 5 is -2, whose lowest bit is 0: not solid.
    const bool solid = (LayerManager::SolidObjectLayers() >> layer) & 1;
    EXPECT_EQ(solid, layer != 2 && layer != 4 && layer != 5) << layer;
  }
  EXPECT_EQ(LayerManager::CharacterLayer, 20);
  EXPECT_EQ(LayerManager::PhysicsLayer, 21);
}

TEST_F(CharacterTest, AColliderFindsTheHealthOfItsBodyOrOfItsRoot) {
  using Controller::Character::Health;
  // Shared by all the lookups below, so each check has to compare it with a health the previous
  // lookup did not return.
  Health* found = nullptr;

  // On a rigid body: only the body's object counts.
  SceneObject* ragdoll = SceneObject::Create("Ragdoll");
  auto* ragdollHealth = ragdoll->AddComponent<Controller::Character::CharacterHealth>();
  ragdoll->AddComponent<Engine::Rigidbody>();
  SceneObject* arm = SceneObject::Create("Arm", ragdoll->transform());
  // The arm has neither a body nor a health of its own; the collider reaches the ragdoll's health
  // through the rigid body on the parent.
  auto* armCollider = arm->AddComponent<Engine::BoxCollider>();
  EXPECT_TRUE(Toolkit::ColliderExtensions::TryGetColliderHealth(armCollider, found));
  EXPECT_EQ(found, ragdollHealth);

  // Static: the root first, then the collider's own object.
  SceneObject* root = SceneObject::Create("Root");
  auto* rootHealth = root->AddComponent<Controller::Character::CharacterHealth>();
  SceneObject* child = SceneObject::Create("Child", root->transform());
  // A second health, on the collider's own object, so that the result shows which one is
  // preferred: the root's wins.
  child->AddComponent<Controller::Character::CharacterHealth>();
  auto* childCollider = child->AddComponent<Engine::BoxCollider>();
  EXPECT_TRUE(Toolkit::ColliderExtensions::TryGetColliderHealth(childCollider, found));
  EXPECT_EQ(found, rootHealth);

  SceneObject* lone = SceneObject::Create("Lone");
  SceneObject* part = SceneObject::Create("Part", lone->transform());
  // Here the root has no health, so the search falls back to the collider's own object.
  auto* partHealth = part->AddComponent<Controller::Character::CharacterHealth>();
  EXPECT_TRUE(Toolkit::ColliderExtensions::TryGetColliderHealth(part->AddComponent<Engine::BoxCollider>(), found));
  EXPECT_EQ(found, partHealth);

  auto* wall = SceneObject::Create("Wall")->AddComponent<Engine::BoxCollider>();
  EXPECT_FALSE(Toolkit::ColliderExtensions::TryGetColliderHealth(wall, found));
  // The previous lookup left partHealth in `found`, so null here proves that a failed search
  // overwrites the old result.
  EXPECT_EQ(found, nullptr);
  EXPECT_FALSE(Toolkit::ColliderExtensions::TryGetColliderHealth(nullptr, found));
}

TEST_F(CharacterTest, CharacterTemplatesLoadWithEveryCoreComponent) {
  auto prefab = Engine::Resources::Load<Engine::Template>("Templates/Player");
  ASSERT_NE(prefab, nullptr);
  // Opened before Instantiate, so that errors logged while the copy is built and woken are
  // counted.
  Engine::LogCapture capture;
  SceneObject* copy = prefab->Instantiate(Engine::Vector3(1, 0, 2), Engine::Euler(0, 45, 0));
  EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 0);
  auto* player = copy->GetComponent<PlayerCharacter>();
  ASSERT_NE(player, nullptr);
  ASSERT_NE(player->Health(), nullptr);
  // The template sets its own maximum of 3; a health component left at its defaults starts with
  // 100.
  EXPECT_EQ(player->Health()->CurrentHealth(), 3);
  EXPECT_NE(copy->GetComponentInChildren<Controller::Character::CharacterSpriteRendererTransparancy>(), nullptr);
  EXPECT_EQ(copy->layer(), LayerManager::CharacterLayer);
}

TEST_F(CharacterTest, RotateMotorTurnsTheCharacterToAHeading) {
  auto* bot = MakeCharacter<Controller::Character::NpcCharacter>("Bot");
  // Tilted on x and z first, so the checks show that RotateMotor replaces the whole rotation with
  // an upright one and doesn't just change the heading.
  bot->transform()->SetRotation(Engine::Euler(10, 0, 5));
  Controller::Character::RotateMotor(bot, 270);
  Engine::Vector3 euler = Engine::EulerAngles(bot->transform()->rotation());
  EXPECT_NEAR(euler.y, 270, 1e-2f);
  EXPECT_NEAR(euler.x, 0, 1e-2f);
  EXPECT_NEAR(euler.z, 0, 1e-2f);
  Controller::Character::RotateMotor(nullptr, 90);  // nothing to turn
}

}  // namespace
}  // namespace CharacterTest
