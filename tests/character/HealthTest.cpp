// Health: damage, death and revival, the order of their events and sounds, and the character's
// reaction to them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/BaseCharacter.h"
#include "character/Health.h"
#include "character/NpcCharacter.h"
#include "engine/audio/AudioSource.h"
#include "framework/AudioClipSet.h"
#include "framework/NetworkCharacter.h"
#include "tests/framework/FrameworkTestWorld.h"

namespace CharacterTest {
namespace {

using Controller::Character::CharacterHealth;
using Engine::NullAudioBackend;
using Engine::SceneObject;
using Engine::Vector3;
using Toolkit::CharacterEvents;
using Toolkit::EventHandler;

// A set with a single silent clip: whichever clip is picked from it, the name tells which set was
// used.
std::shared_ptr<Framework::AudioClipSet> ClipSet(const std::string& name) {
  auto set = std::make_shared<Framework::AudioClipSet>();
  set->clips = {Engine::AudioClip::Create(name, 1, 1000, std::vector<int16_t>(100, 0))};
  return set;
}

/// Records the health events of one character in order.
struct HealthEvents {
  std::vector<std::string> order;
  int lastDamage = 0;
  SceneObject* lastKiller = nullptr;
  // The handlers keep `this`, so the recorder must stay where it is and outlive its subscriptions,
  // or these must be cleared before an event is raised again. It hears only events raised on the
  // given object.
  explicit HealthEvents(SceneObject* character) {
    EventHandler::Subscribe(character, CharacterEvents::OnCharacterDamage,
                            Engine::Delegate<void(int, Vector3, Vector3, SceneObject*)>::Lambda(
                                nullptr, [this](int amount, Vector3, Vector3, SceneObject* killer) {
                                  order.push_back("damage");
                                  lastDamage = amount;
                                  lastKiller = killer;
                                }));
    EventHandler::Subscribe(character, CharacterEvents::OnCharacterDeath,
                            Engine::Delegate<void(Vector3, Vector3, SceneObject*)>::Lambda(
                                nullptr, [this](Vector3, Vector3, SceneObject*) { order.push_back("death"); }));
    EventHandler::Subscribe(character, CharacterEvents::OnCharacterRevive,
                            Engine::Delegate<void()>::Lambda(nullptr, [this] { order.push_back("revive"); }));
  }
};

class HealthTest : public FrameworkTest::FrameworkFixture {
 protected:
  // The object is inactive until the sounds and references are set, so all components wake with
  // their final values. The character is never initialised here; the health works without that.
  HealthTest() {
    Engine::SceneManager::CreateScene("Test");
    character = SceneObject::Create("Bot");
    character->SetActive(false);
    character->AddComponent<Controller::Character::NpcCharacter>();
    character->AddComponent<Framework::NetworkCharacter>();
    health = character->AddComponent<CharacterHealth>();
    auto* source = character->AddComponent<Engine::AudioSource>();
    // Keeps the source from starting by itself when the object wakes.
    source->m_PlayOnAwake = false;
    health->m_HealthAudioSource = source;
    health->m_DamageAudioClipSet = ClipSet("ouch");
    health->m_DeathAudioClipSet = ClipSet("dead");
    character->SetActive(true);
  }
  // Counts one-shots of the named clip since the sound record was last cleared.
  int Played(const char* clip) { return FrameworkTest::FrameworkFixture::Sounds().Count(NullAudioBackend::Kind::OneShot, clip); }
  // The amount is the distance to `value`: from 100 to 30 it is a hit of 70, and a target above
  // the current health gives a negative amount, a heal. The character has to be alive, and the
  // call raises damage events, so recorders are created after it.
  void SetHealth(int value) {
    // Bring health to `value` with hits and heals as the game would.
    health->Damage(health->CurrentHealth() - value, {}, {}, nullptr);
    FrameworkTest::FrameworkFixture::Sounds().Clear();
  }

  SceneObject* character = nullptr;
  CharacterHealth* health = nullptr;
};

TEST_F(HealthTest, StartsAtMaxHealth) {
  EXPECT_EQ(health->CurrentHealth(), 100);
  EXPECT_TRUE(health->IsAlive());
}

TEST_F(HealthTest, DamageFollowsTheHitRules) {
  struct Case {
    const char* what;
    int before, amount, after;
    std::vector<std::string> events;
    int ouch, dead;
  };
  // Each row gives the health before, the amount, the health after, the events in order, and how
  // often each clip plays. A killing hit raises "death" before "damage" and plays just the death
  // clip. Health stays within 0 and the maximum: 5 - 40 ends at 0, and 90 + 30 ends at 100.
  const Case cases[] = {
      {"a last hit point lost", 1, 1, 0, {"death", "damage"}, 0, 1},
      {"more than what is left", 5, 40, 0, {"death", "damage"}, 0, 1},
      {"a plain hit", 50, 10, 40, {"damage"}, 1, 0},
      {"a dead character", 0, 1, 0, {}, 0, 0},
      {"a heal", 50, -20, 70, {"damage"}, 1, 0},
      {"a heal past the maximum", 90, -30, 100, {"damage"}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Back to full health and alive, since the round before may have ended in death and a dead
    // character ignores hits.
    health->Revive();
    // The dead case is set up through Die, which works without ignoreAlive because the character
    // has just been revived.
    if (c.before == 0) health->Die({}, {}, nullptr, false);
    else SetHealth(c.before);
    // Die has played the death clip by now, which would otherwise be counted for the hit under
    // test.
    FrameworkTest::FrameworkFixture::Sounds().Clear();
    // Created after the setup, so the revive and the hits that lead to the starting health are not
    // recorded.
    HealthEvents events(character);
    health->Damage(c.amount, {1, 2, 3}, {0, 0, 1}, character);
    EXPECT_EQ(health->CurrentHealth(), c.after);
    EXPECT_EQ(events.order, c.events);
    EXPECT_EQ(Played("ouch"), c.ouch);
    EXPECT_EQ(Played("dead"), c.dead);
    if (!c.events.empty()) {
      // The event carries the amount as asked for, not the change in health: 40 when 5 points were
      // left, and -30 when the heal could add only 10.
      EXPECT_EQ(events.lastDamage, c.amount);
      EXPECT_EQ(events.lastKiller, character);
    }
    // The recorder dies at the end of this round while its handlers still point to it; without
    // this the next round would call into a dead object.
    EventHandler::Clear();
  }
}

TEST_F(HealthTest, CallbackListsHearWhatTheBusHears) {
  std::vector<std::string> order;
  health->OnDamageEvent.Add(Engine::Delegate<void(int, Vector3, Vector3, SceneObject*)>::Lambda(
      nullptr, [&](int amount, Vector3, Vector3, SceneObject*) { order.push_back("damage " + std::to_string(amount)); }));
  health->OnDeathEvent.Add(Engine::Delegate<void(Vector3, Vector3, SceneObject*)>::Lambda(
      nullptr, [&](Vector3 position, Vector3, SceneObject*) { order.push_back("death at " + std::to_string(position.x)); }));
  health->OnReviveEvent.Add(Engine::Delegate<void()>::Lambda(nullptr, [&] { order.push_back("revive"); }));
  // 150 against 100 health kills, yet the list is told the full 150. The x of 7 is the hit
  // position that must reach the death callback, printed by to_string with six decimals.
  health->Damage(150, {7, 0, 0}, {}, nullptr);
  health->Revive();
  EXPECT_EQ(order, (std::vector<std::string>{"death at 7.000000", "damage 150", "revive"}));
}

TEST_F(HealthTest, DieOnADeadCharacterNeedsIgnoreAlive) {
  HealthEvents events(character);
  health->Die({}, {}, nullptr, false);
  EXPECT_EQ(events.order, (std::vector<std::string>{"death"}));
  health->Die({}, {}, nullptr, false);
  EXPECT_EQ(events.order.size(), 1u);
  // With ignoreAlive the death runs again in full on a dead character: a second event and a second
  // sound. The call before it did neither, hence two sounds for three calls.
  health->Die({}, {}, nullptr, true);
  EXPECT_EQ(events.order, (std::vector<std::string>{"death", "death"}));
  EXPECT_EQ(Played("dead"), 2);
}

TEST_F(HealthTest, ReviveRestoresExactlyTheMaximumAndTheCharacterAnnouncesIt) {
  SetHealth(30);
  HealthEvents events(character);
  // The character is alive at 30 here, and the revive still fills its health and is announced.
  health->Revive();
  EXPECT_EQ(health->CurrentHealth(), 100);
  // Lowered after the start, to show that Revive reads the maximum when it is called: the second
  // revive gives 7, not 100.
  health->m_MaxHealth = 7;
  health->Damage(100, {}, {}, nullptr);
  health->Revive();
  EXPECT_EQ(health->CurrentHealth(), 7);
  // BaseCharacter turns the health's revive into "OnCharacterRevive" on its object.
  EXPECT_EQ(events.order, (std::vector<std::string>{"revive", "death", "damage", "revive"}));
}

TEST_F(HealthTest, MissingSoundsPlayNothing) {
  // Only the source is removed; both clip sets stay. The plain hit and the killing hit below must
  // each get by without it.
  health->m_HealthAudioSource = nullptr;
  health->Damage(10, {}, {}, nullptr);
  health->Damage(100, {}, {}, nullptr);
  // Without a clip name the count covers every one-shot, so no other sound may have slipped
  // through either.
  EXPECT_EQ(FrameworkTest::FrameworkFixture::Sounds().Count(NullAudioBackend::Kind::OneShot), 0);
  EXPECT_EQ(health->CurrentHealth(), 0);
}

TEST_F(HealthTest, WithoutItsIdentityACharacterStillDies) {
  Engine::SceneObject* lonely = SceneObject::Create("Crate");
  // The crate has a health and nothing else, neither identity nor character. The damage and death
  // events are still raised on its object, in the usual order.
  auto* crateHealth = lonely->AddComponent<CharacterHealth>();
  HealthEvents events(lonely);
  crateHealth->Damage(100, {}, {}, nullptr);
  EXPECT_FALSE(crateHealth->IsAlive());
  EXPECT_EQ(events.order, (std::vector<std::string>{"death", "damage"}));
}

/// A health monitor on the authority side hears every death.
class CountingMonitor : public Engine::Component, public Controller::Character::INetworkHealthMonitor {
  ENGINE_TYPE(CountingMonitor)
 public:
  void Die(Vector3, Vector3, SceneObject*) override { ++deaths; }
  int deaths = 0;
};

TEST_F(HealthTest, TheNetworkHealthMonitorIsToldOfDeathsWhenPresent) {
  Engine::SceneObject* other = SceneObject::Create("Watched");
  // Inactive until identity, monitor and health are all in place, so the monitor is already there
  // when the health wakes.
  other->SetActive(false);
  other->AddComponent<Framework::NetworkCharacter>();
  auto* monitor = other->AddComponent<CountingMonitor>();
  auto* otherHealth = other->AddComponent<CharacterHealth>();
  other->SetActive(true);
  otherHealth->Damage(100, {}, {}, nullptr);
  // The hit above is the first death. This forced one on a dead character is reported to the
  // monitor as well, which makes two.
  otherHealth->Die({}, {}, nullptr, true);
  EXPECT_EQ(monitor->deaths, 2);
}

}  // namespace
}  // namespace CharacterTest
