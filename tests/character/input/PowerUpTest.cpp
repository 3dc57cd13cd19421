// Power-ups on a character: start, restart, stop and expiry with their "OnPowerUpStartStop" events,
// the lookups by kind, buying one for coins, and what the two kinds do to play (a faster walk, a
// higher jump), ending when their time is up.
#include <typeindex>

#include "character/JumpPowerUp.h"
#include "character/MovementAbilities.h"
#include "character/SpeedPowerUp.h"
#include "tests/character/input/InputTestWorld.h"

namespace InputTest {
namespace {

using Controller::Character::Jump;
using Controller::Character::SpeedChange;
using Framework::Powerups::JumpPowerUp;
using Framework::Powerups::PowerUp;
using Framework::Powerups::PowerUpPurchase;
using Framework::Powerups::SpeedPowerUp;
using Toolkit::EventHandler;
using Toolkit::Events;

/// A kind no character in these tests owns.
class GhostPowerUp : public PowerUp {
  ENGINE_TYPE(GhostPowerUp)
};

// One received event. The defaulted comparison checks both the pointer and the flag, so a test can
// compare the whole recorded history with an expected vector at once.
struct StartStop {
  PowerUp* powerUp;
  bool started;
  bool operator==(const StartStop&) const = default;
};

class PowerUpTest : public InputWorld {
 protected:
  // The order matters: the power-ups go into the companion's list while the player is being built,
  // the listener is attached before a test starts anything, and the pointers are looked up only
  // after the frame that gives the power-ups their owner. Speed is listed first, which the
  // base-class lookup in LookupsByKind relies on.
  void SetUp() override {
    BuildFloor();
    auto jump = std::make_unique<Jump>();
    jump->m_StartType = Ability::AbilityStartType::ButtonDown;
    jump->m_InputNames = {"Jump"};
    jump->m_JumpForce = 9;  // as on the Player template
    p = MakePlayer({0, 0, 0}, Abilities(std::move(jump), std::make_unique<SpeedChange>()), true, [](TestPlayer& t) {
      auto speed = std::make_unique<SpeedPowerUp>();
      // Both durations outlast the helper that measures the boost: Walk(64) takes 30 + 64 = 94
      // steps of 1/64 s, about 1.5 s of these 5, and JumpHeight takes 30 + 120 = 150 steps, about
      // 2.3 s of the jump boost's 3.
      speed->m_Duration = 5;
      auto jumpBoost = std::make_unique<JumpPowerUp>();
      jumpBoost->m_Duration = 3;
      t.companion->m_PowerUps.push_back(std::move(speed));
      t.companion->m_PowerUps.push_back(std::move(jumpBoost));
    });
    EventHandler::Subscribe(p.object, Events::OnPowerUpStartStop,
                            Engine::Delegate<void(PowerUp*, bool)>::Lambda(
                                nullptr, [this](PowerUp* powerUp, bool started) { events.push_back({powerUp, started}); }));
    Step();  // the companion's first frame initialises the power-ups with their owner
    speed = p.companion->GetPowerUp<SpeedPowerUp>();
    jumpBoost = p.companion->GetPowerUp<JumpPowerUp>();
  }

  /// Distance walked forward in `frames` frames from rest.
  float Walk(int frames) {
    // Thirty frames without input take out the speed left from an earlier walk, so that two
    // results can be compared. The result is the straight-line displacement, not the length of the
    // path.
    pad->ReleaseAll();
    Step(30);
    const Vector3 from = p.Position();
    pad->PressKey(Engine::KeyCode::W);
    Step(frames);
    pad->ReleaseAll();
    return glm::length(p.Position() - from);
  }
  /// Highest point of a jump from the floor above where it started.
  float JumpHeight() {
    // Settles before reading the floor height. The peak is sampled once per frame, and because top
    // starts at the floor, a jump that never happens gives 0 rather than a negative height.
    Step(30);
    const float floor = p.Position().y;
    float top = floor;
    pad->TapButton("Jump");
    for (int i = 0; i < 120; ++i) {
      Step();
      top = std::max(top, p.Position().y);
    }
    return top - floor;
  }

  TestPlayer p;
  // Neither pointer owns anything: both point at objects held by unique_ptrs in the companion's
  // list.
  SpeedPowerUp* speed = nullptr;
  JumpPowerUp* jumpBoost = nullptr;
  // Nothing in the fixture clears this, so expected vectors hold the full history since SetUp.
  std::vector<StartStop> events;
};

TEST_F(PowerUpTest, SpawnGivesThePowerUpsTheirOwner) {
  ASSERT_NE(speed, nullptr);
  EXPECT_EQ(speed->FrameworkCharacter(), p.companion);
  EXPECT_EQ(jumpBoost->FrameworkCharacter(), p.companion);
  EXPECT_FALSE(speed->IsActive());
  EXPECT_TRUE(p.companion->ActivePowerUps().empty());
}

// The two forms of lookup differ on a base class. A type_index has to name the exact class, so
// PowerUp finds nothing; the template form accepts derived classes and returns the first match in
// list order, here speed. IsPowerUpActive splits the same way once the jump boost runs.
TEST_F(PowerUpTest, LookupsByKind) {
  EXPECT_EQ(p.companion->GetPowerUp(std::type_index(typeid(SpeedPowerUp))), speed);
  EXPECT_EQ(p.companion->GetPowerUp(std::type_index(typeid(PowerUp))), nullptr) << "the exact class only";
  EXPECT_EQ(p.companion->GetPowerUp<PowerUp>(), speed) << "the first that is one";
  EXPECT_EQ(p.companion->GetPowerUp<GhostPowerUp>(), nullptr);
  EXPECT_FALSE(p.companion->TryStartPowerUp<GhostPowerUp>());
  EXPECT_FALSE(p.companion->TryStartPowerUp(nullptr));
  EXPECT_TRUE(events.empty());

  ASSERT_TRUE(p.companion->TryStartPowerUp(jumpBoost));
  EXPECT_TRUE(p.companion->IsPowerUpActive(std::type_index(typeid(JumpPowerUp))));
  EXPECT_FALSE(p.companion->IsPowerUpActive(std::type_index(typeid(PowerUp))));
  EXPECT_TRUE(p.companion->IsPowerUpActive<PowerUp>());
  EXPECT_FALSE(p.companion->IsPowerUpActive<SpeedPowerUp>());
}

// Started at t with a duration of 5 s, it is gone in the first frame whose time is at least t + 5, and
// that end publishes nothing.
TEST_F(PowerUpTest, ExpiresQuietlyInTheFirstFrameAtItsEnd) {
  const float start = Engine::Time::time();
  ASSERT_TRUE(p.companion->TryStartPowerUp(speed));
  EXPECT_EQ(events, (std::vector<StartStop>{{speed, true}}));
  EXPECT_TRUE(speed->IsActive());
  EXPECT_EQ(speed->StartTime(), start);
  ASSERT_EQ(p.companion->ActivePowerUps(), std::vector<PowerUp*>{speed});

  const float end = start + static_cast<float>(speed->Duration());
  // Stops one step short of the end: 5 s are 320 steps, so the loop takes 319 and the single step
  // after it lands on the end. Multiples of 1/64 are exact in binary floating point, which is why
  // the times can be compared with == instead of a tolerance.
  while (Engine::Time::time() + kStep < end) {
    Step();
    ASSERT_TRUE(speed->IsActive()) << "at " << Engine::Time::time();
  }
  Step();  // time == end exactly (1/64 steps)
  ASSERT_EQ(Engine::Time::time(), end);
  EXPECT_FALSE(speed->IsActive());
  // A start time of -1 marks a power-up that is not running, after expiry as well as after a stop.
  EXPECT_EQ(speed->StartTime(), -1);
  EXPECT_TRUE(p.companion->ActivePowerUps().empty());
  EXPECT_EQ(events.size(), 1u) << "expiry publishes no stop";
}

TEST_F(PowerUpTest, RestartRenewsTheTimeAndPublishesAgainWithoutAddingTwice) {
  ASSERT_TRUE(p.companion->TryStartPowerUp(speed));
  Step(64 * 3);
  const float restart = Engine::Time::time();
  ASSERT_TRUE(p.companion->TryStartPowerUp(speed));
  EXPECT_EQ(speed->StartTime(), restart);
  EXPECT_EQ(p.companion->ActivePowerUps().size(), 1u);
  EXPECT_EQ(events, (std::vector<StartStop>{{speed, true}, {speed, true}}));
  // Three seconds plus these four exceed the duration of 5 s, so only a renewed start time can
  // keep it active.
  Step(64 * 4);
  EXPECT_TRUE(speed->IsActive()) << "7 s after the first start, 4 s after the restart";
}

TEST_F(PowerUpTest, StopEndsARunningOneAndRefusesAnIdleOne) {
  EXPECT_FALSE(p.companion->TryStopPowerUp(speed));
  EXPECT_TRUE(events.empty()) << "stopping an idle power-up publishes nothing";

  ASSERT_TRUE(p.companion->TryStartPowerUp(speed));
  ASSERT_TRUE(p.companion->TryStartPowerUp(jumpBoost));
  EXPECT_TRUE(p.companion->TryStopPowerUp(speed));
  EXPECT_FALSE(speed->IsActive());
  EXPECT_EQ(speed->StartTime(), -1);
  EXPECT_EQ(p.companion->ActivePowerUps(), std::vector<PowerUp*>{jumpBoost});
  EXPECT_EQ(events, (std::vector<StartStop>{{speed, true}, {jumpBoost, true}, {speed, false}}));
  EXPECT_FALSE(p.companion->TryStopPowerUp(speed)) << "a second stop";
  EXPECT_EQ(events.size(), 3u);
}

TEST_F(PowerUpTest, BuyingOneForCoins) {
  struct Case {
    const char* name;
    int coins;
    bool running;
    bool free;
    PowerUpPurchase result;
    int coinsAfter;
  };
  const Case cases[] = {
      {"enough coins", 150, false, false, PowerUpPurchase::Started, 50},
      {"exactly the price", 100, false, false, PowerUpPurchase::Started, 0},
      {"one coin short", 99, false, false, PowerUpPurchase::NotEnoughCoins, 99},
      {"already running", 500, true, false, PowerUpPurchase::Unavailable, 500},
      {"free, with an empty wallet", 0, false, true, PowerUpPurchase::Started, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case begins with the boost idle. The result is ignored because in the first case there
    // is nothing to stop.
    p.companion->TryStopPowerUp(speed);
    if (c.running) p.companion->TryStartPowerUp(speed);
    Framework::Coins::SetValue(c.coins);
    EXPECT_EQ(Framework::Powerups::BuyPowerUp(speed, 100, c.free), c.result);
    EXPECT_EQ(Framework::Coins::Value(), c.coinsAfter);
    // Active afterwards either because the purchase started it or because it ran before; a refused
    // purchase leaves a running boost alone.
    EXPECT_EQ(speed->IsActive(), c.running || c.result == PowerUpPurchase::Started);
  }
  EXPECT_EQ(Framework::Powerups::BuyPowerUp(nullptr, 0, true), PowerUpPurchase::Unavailable);
}

// The speed boost runs the character's SpeedChange: the same walk covers about three times the ground
// (the ability's multiplier), and once the boost is over the walk is back to normal.
TEST_F(PowerUpTest, SpeedBoostMakesTheWalkFasterUntilItEnds) {
  const float normal = Walk(64);
  ASSERT_GT(normal, 0.2f);
  ASSERT_TRUE(p.companion->TryStartPowerUp(speed));
  EXPECT_TRUE(p.Get<SpeedChange>()->IsActive());
  const float boosted = Walk(64);
  EXPECT_GT(boosted, 2.5f * normal);
  // These 320 steps come on top of the 94 the boosted walk used, so the 5 s are well over before
  // the last walk is measured.
  Step(64 * 5);
  ASSERT_FALSE(speed->IsActive());
  EXPECT_FALSE(p.Get<SpeedChange>()->IsActive()) << "the expiry stops the speed change too";
  EXPECT_NEAR(Walk(64), normal, 0.02f * normal);
}

TEST_F(PowerUpTest, SpeedBoostCannotStartInTheAir) {
  p.motor->Teleport({0, 3, 0});
  // The motor needs a step after the teleport to notice that it has no ground under it.
  Step();
  ASSERT_FALSE(p.motor->IsGrounded());
  EXPECT_FALSE(p.companion->TryStartPowerUp(speed));
  EXPECT_TRUE(events.empty());
  Framework::Coins::SetValue(300);
  EXPECT_EQ(Framework::Powerups::BuyPowerUp(speed, 100, false), PowerUpPurchase::Unavailable);
  EXPECT_EQ(Framework::Coins::Value(), 300) << "a refused start costs nothing";
}

TEST_F(PowerUpTest, JumpBoostRaisesTheJumpWhileItRuns) {
  Jump* jump = p.Get<Jump>();
  const float normal = JumpHeight();
  ASSERT_GT(normal, 0.05f);
  ASSERT_TRUE(p.companion->TryStartPowerUp(jumpBoost));
  // The force is raised by the start itself, before any jump, and falls back to the default on
  // expiry, so boosts do not pile up on each other.
  EXPECT_FLOAT_EQ(jump->Force(), jump->DefaultForce() * jumpBoost->m_JumpForceMultiplier);
  EXPECT_GT(JumpHeight(), 1.3f * normal);
  Step(64 * 3);
  ASSERT_FALSE(jumpBoost->IsActive());
  EXPECT_FLOAT_EQ(jump->Force(), jump->DefaultForce());
}

}  // namespace
}  // namespace InputTest
