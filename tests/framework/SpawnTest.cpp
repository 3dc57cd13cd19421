// The spawn routine: the player on a player spawn point, the bots on the other points in random order,
// the refill once every point has been used, the drop to the floor, and the network identity's despawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "character/BaseCharacter.h"
#include "character/PlayerCharacter.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "framework/GameMatch.h"
#include "framework/Map.h"
#include "framework/NetworkCharacter.h"
#include "framework/NetworkManager.h"
#include "framework/NetworkPhysicsObject.h"
#include "framework/SpawnPoint.h"
#include "tests/framework/FrameworkTestWorld.h"

namespace FrameworkTest {
namespace {

using Controller::Character::BaseCharacter;
using Framework::NetworkActor;
using Framework::NetworkManager;
using Framework::NetworkMatch;
using Framework::SpawnPoint;
using CharacterList = std::vector<Engine::Ref<BaseCharacter>>;

// Runs the spawn routine on the fixture maps and checks where the characters end up and what their
// network identities do. A match is built with actor 0 as the player and the bots numbered from 1.
// LoadMap then brings up the start scene and a map, and Spawn steps frames until the routine hands
// over its characters, so LoadMap has to come first. Positions are turned back into spawn point
// names, which makes the object names in the fixture maps part of the expectations. Where the
// order is random, the rule is tried with several seeds.
NetworkMatch Match(int bots) {
  NetworkMatch match;
  match.Actors.emplace_back(0, false);
  for (int i = 1; i <= bots; ++i) match.Actors.emplace_back(i, true);
  return match;
}

class SpawnTest : public FrameworkFixture {
 protected:
  /// Loads the start scene and the named map through the map manager (no match is started).
  void LoadMap(int index) {
    // Stored before the start scene loads, because the map manager reads the index as it starts.
    Framework::SaveManager::SetSavedMap(index);
    LoadStartScene();
    bool loaded = false;
    Framework::Maps::MapManager::Instance()->StartMap([&] { loaded = true; });
    ASSERT_TRUE(StepUntil([&] { return loaded; }));
  }

  /// Runs the spawn routine on the driver to its end.
  CharacterList Spawn(const NetworkMatch& match) {
    CharacterList result;
    bool done = false;
    // The driver from the start scene runs the coroutine. The callback writes to locals of this
    // method, which is why the method keeps stepping until it has been called.
    Framework::FrameworkManager::Instance()->StartCoroutine(
        NetworkManager::Instance()->SpawnCharactersAsync(match, [&](CharacterList characters) {
          result = std::move(characters);
          done = true;
        }));
    // Not an ASSERT, because GoogleTest's fatal checks need a function that returns void and this
    // one returns the list.
    EXPECT_TRUE(StepUntil([&] { return done; }));
    return result;
  }

  /// The point the character stands on, or beside (within two body widths, where a reused point set
  /// it apart from the character already there).
  static std::string PointAt(const BaseCharacter* character) {
    Engine::Vector3 p = character->transform()->position();
    std::string nearest = "?";
    float best = 2.0f;
    for (SpawnPoint* point : Engine::FindObjectsOfType<SpawnPoint>(true)) {
      Engine::Vector3 q = point->transform()->position();
      const float d = std::hypot(p.x - q.x, p.z - q.z);
      if (d < best) {
        best = d;
        nearest = point->gameObject()->name();
      }
    }
    return nearest;
  }

  /// Distance between the two characters' upright capsules' axes, on the floor plane.
  static float Apart(const BaseCharacter* a, const BaseCharacter* b) {
    const Engine::Vector3 d = a->transform()->position() - b->transform()->position();
    return std::hypot(d.x, d.z);
  }
};

TEST_F(SpawnTest, PlayerTakesThePlayerPointAndBotsUseEveryOtherPointBeforeAnyTwice) {
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE(seed);
    LoadMap(0);  // MapA: one player point and three plain points (A, B, C); one more is inactive
    // Seeded after loading, so that random numbers drawn during the load cannot shift the order
    // used for spawning.
    Engine::Random::InitState(seed);
    CharacterList characters = Spawn(Match(5));
    ASSERT_EQ(characters.size(), 6u);
    for (const auto& c : characters) ASSERT_TRUE(c);

    EXPECT_EQ(PointAt(characters[0].Get()), "Player");
    std::set<std::string> firstRound, secondRound;
    // Five bots share three points: bots 1 to 3 use up A, B and C in some order, then the points
    // are refilled for bots 4 and 5.
    for (int i = 1; i <= 3; ++i) firstRound.insert(PointAt(characters[static_cast<size_t>(i)].Get()));
    EXPECT_EQ(firstRound, (std::set<std::string>{"A", "B", "C"}));
    for (int i = 4; i <= 5; ++i) secondRound.insert(PointAt(characters[static_cast<size_t>(i)].Get()));
    // Two different names show that the second round also hands out each point only once. The
    // player's point must not come back with the refill.
    EXPECT_EQ(secondRound.size(), 2u);
    EXPECT_FALSE(secondRound.count("Player"));
    EXPECT_FALSE(secondRound.count("Hidden"));
    // The address difference is the index in the list, so characters come back in actor order: the
    // entry at 3 has actor id 3.
    for (const auto& c : characters) EXPECT_EQ(c->ActorId(), &c - &characters[0]);
    // Each seed needs a fresh world, or the characters and the map of the last round would still
    // be there.
    RestartWorld();
  }
}

// Bots outnumbering the points reuse them, and stood inside the character already there: now each is
// set apart, on the floor, beside its point, and no two bodies (0.35 m capsules) overlap.
TEST_F(SpawnTest, CharactersOnAReusedPointAreSetApartSoNoTwoBodiesOverlap) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    LoadMap(1);  // MapB: two plain points, one over empty space
    Engine::Random::InitState(seed);
    CharacterList characters = Spawn(Match(6));  // a point for the player, six bots on the other
    ASSERT_EQ(characters.size(), 7u);
    for (size_t i = 0; i < characters.size(); ++i)
      for (size_t j = i + 1; j < characters.size(); ++j)
        EXPECT_GE(Apart(characters[i].Get(), characters[j].Get()), 2 * 0.35f + 0.05f) << i << " and " << j;
    for (const auto& c : characters) {
      EXPECT_NE(PointAt(c.Get()), "?") << "beside a point";
      if (PointAt(c.Get()) == "OverFloor") EXPECT_NEAR(c->transform()->position().y, 0.0f, 1e-3f) << "on the floor";
    }
    RestartWorld();
  }
}

TEST_F(SpawnTest, WithoutAPlayerPointThePlayerTakesAnyPointAndNoBotTakesIt) {
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    LoadMap(1);  // MapB: two plain points
    Engine::Random::InitState(seed);
    CharacterList characters = Spawn(Match(3));
    ASSERT_EQ(characters.size(), 4u);
    std::string playerPoint = PointAt(characters[0].Get());
    // With two points, the player takes one and all three bots have to share the other, so each
    // refill must leave the player's point out as well.
    for (size_t i = 1; i < characters.size(); ++i) EXPECT_NE(PointAt(characters[i].Get()), playerPoint);
    RestartWorld();
  }
}

TEST_F(SpawnTest, CharactersStandOnTheFloorBelowTheirPointOrAtThePointOverEmptySpace) {
  LoadMap(1);  // MapB: "OverFloor" 3 m above a floor whose top is at 0, "OverVoid" over nothing
  CharacterList characters = Spawn(Match(1));
  ASSERT_EQ(characters.size(), 2u);
  for (const auto& c : characters) {
    Engine::Vector3 p = c->transform()->position();
    // Which character gets which point is random, so the expected height follows from the point: 3
    // m drops to 0 over the floor and stays 3 over nothing.
    if (PointAt(c.Get()) == "OverFloor") EXPECT_NEAR(p.y, 0.0f, 1e-3f);
    else EXPECT_NEAR(p.y, 3.0f, 1e-3f);
  }
}

TEST_F(SpawnTest, CharactersFaceTheirPointsHeading) {
  LoadMap(0);
  CharacterList characters = Spawn(Match(0));
  ASSERT_EQ(characters.size(), 1u);
  // Without bots the only character stands on the player point, which faces 90 degrees in the
  // fixture.
  EXPECT_NEAR(Engine::EulerAngles(characters[0]->transform()->rotation()).y, 90.0f, 1e-2f);
}

TEST_F(SpawnTest, AMapWithoutSpawnPointsSpawnsNobodyAndSaysNothing) {
  {
    // Has its own scope, so the error expected while loading is not counted in the capture around
    // the spawning.
    Engine::LogCapture loading;
    LoadMap(2);  // MapC's scene has no Map at all
    EXPECT_TRUE(loading.Contains(Engine::LogLevel::Error, "has no Map component"));
  }
  Engine::LogCapture capture;
  CharacterList characters = Spawn(Match(5));
  // The routine still calls back, with an empty list and not with six empty entries.
  EXPECT_TRUE(characters.empty());
  EXPECT_EQ(Engine::FindObjectsOfType<BaseCharacter>().size(), 0u);
  EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 0);
}

TEST_F(SpawnTest, BotsShareThePlayersPointWhenTheMapHasNoOther) {
  LoadMap(0);
  Framework::Maps::Map* map = Framework::Maps::MapManager::Instance()->CurrentMap();
  // Leaves the player's point as the only usable one. The objects go at once, so no frame is
  // needed before spawning.
  for (const auto& point : map->SpawnPoints())
    if (point->gameObject()->name() != "Player") Engine::DestroyImmediate(point->gameObject());
  Engine::LogCapture capture;
  CharacterList characters = Spawn(Match(2));
  ASSERT_EQ(characters.size(), 3u);
  for (const auto& c : characters) EXPECT_EQ(PointAt(c.Get()), "Player");
  // One error for each of the two bots, and both are spawned all the same.
  EXPECT_EQ(capture.Count(Engine::LogLevel::Error, "no spawn point besides the player's"), 2);
}

TEST_F(SpawnTest, DespawnTellsBeforeAndAfterTheDestructionRequest) {
  LoadMap(0);
  CharacterList characters = Spawn(Match(0));
  ASSERT_EQ(characters.size(), 1u);
  Engine::SceneObject* object = characters[0]->gameObject();
  auto* identity = object->GetComponent<Framework::NetworkCharacter>();
  std::vector<std::string> order;
  identity->OnWillDespawn().Add(Engine::Delegate<void()>::Lambda(nullptr, [&] {
    // The flag tells whether the call came before or after the request. The object itself lives on
    // until the frame is stepped, so both listeners can still read it.
    order.push_back(object->IsDestroyRequested() ? "will-after" : "will-before");
  }));
  identity->OnDespawned().Add(Engine::Delegate<void()>::Lambda(nullptr, [&] {
    order.push_back(object->IsDestroyRequested() ? "despawned-after" : "despawned-before");
  }));
  identity->Despawn();
  EXPECT_EQ(order, (std::vector<std::string>{"will-before", "despawned-after"}));
  world.Step();
  // The reference turns empty once the object is gone, so it can be tested where a raw pointer
  // could not.
  EXPECT_FALSE(characters[0]);
}

TEST_F(SpawnTest, TheIdentityIsOwnerAndAuthorityAndFindsItsPhysicsFacade) {
  LoadMap(0);
  CharacterList characters = Spawn(Match(0));
  Framework::INetworkCharacter* identity = characters[0]->NetworkCharacter();
  ASSERT_NE(identity, nullptr);
  EXPECT_TRUE(identity->IsOwner());
  EXPECT_TRUE(identity->IsServer());
  ASSERT_NE(identity->PhysicsObject(), nullptr);

  // The facade's ray finds the floor under the character; a ray into the sky misses and clears the hit.
  Framework::NetworkRaycastHit hit;
  // Starts 1 m above the character's position on the floor at height 0, so the ray down has to hit
  // after exactly 1 m.
  Engine::Vector3 from = characters[0]->transform()->position() + Engine::Vector3(0, 1, 0);
  ASSERT_TRUE(identity->PhysicsObject()->Raycast(from, Engine::Vec3::down, 10, hit, ~0));
  EXPECT_NEAR(hit.Point.y, 0.0f, 1e-3f);
  EXPECT_NEAR(hit.Distance, 1.0f, 1e-3f);
  EXPECT_NEAR(hit.Normal.y, 1.0f, 1e-3f);
  ASSERT_NE(hit.SceneObject, nullptr);
  EXPECT_EQ(hit.SceneObject->name(), "Floor");
  // Held as the base type so that it can be compared with the colliders the facade returns.
  Engine::Collider* floor = hit.SceneObject->GetComponent<Engine::BoxCollider>();
  EXPECT_EQ(hit.Collider, floor);
  // Uses the filled hit again on purpose: data left from the first ray would show up in the two
  // checks below.
  EXPECT_FALSE(identity->PhysicsObject()->Raycast(from, Engine::Vec3::up, 10, hit, ~0));
  EXPECT_EQ(hit.SceneObject, nullptr);
  EXPECT_EQ(hit.Distance, 0.0f);

  Engine::Collider* found[4] = {};
  // The sphere reaches from -0.7 to -0.3 in height, below the floor's top at 0, so it touches the
  // floor but not the character standing on it.
  EXPECT_EQ(identity->PhysicsObject()->OverlapSphere(Engine::Vector3(0, -0.5f, 0), 0.2f, found, ~0), 1);
  EXPECT_EQ(found[0], floor);
}

TEST_F(SpawnTest, StickToGroundMovesAPointOntoTheFloorBelow) {
  LoadMap(1);
  for (SpawnPoint* point : Engine::FindObjectsOfType<SpawnPoint>()) {
    // Read first, because StickToGround moves the point itself.
    float before = point->transform()->position().y;
    point->StickToGround();
    // The point over the floor goes from 3 to 0. The one over nothing finds no ground and keeps
    // its height.
    EXPECT_NEAR(point->transform()->position().y, point->gameObject()->name() == "OverFloor" ? 0.0f : before, 1e-3f);
  }
}

}  // namespace
}  // namespace FrameworkTest
