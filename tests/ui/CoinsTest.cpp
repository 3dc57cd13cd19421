// Coins on screen: the coins display follows the wallet and bumps, the reward animation credits the
// reward coin by coin as the flying coins land (exactly, with one wallet notification per credit), and
// the shake every "not enough coins" refusal plays.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Coins.h"
#include "tests/ui/UiTestWorld.h"
#include "ui/UICoinAnimation.h"
#include "ui/UICoins.h"
#include "ui/UIManager.h"

namespace UiTest {
namespace {

using Framework::Coins;
using namespace Framework::UI;

// Drives the loaded game frame by frame and compares three things: the wallet, the notifications
// it sends and what the display shows. The fixture finds the coins display after loading and
// records each new balance in credits, which lets the reward test check single landings instead of
// just the final sum. The remaining tests read positions, colours and rotations between steps, so
// they depend on how long the animations last. Bumps and shakes are also restarted midway to check
// that they end in the resting state.
constexpr int kStartCoins = 2500;

class CoinsTest : public UiFixture {
 protected:
  void SetUp() override {
    ASSERT_NE(LoadGame(), nullptr);
    Step();
    coins = UIManager::Instance()->CoinsUI();
    ASSERT_NE(coins, nullptr);
    // Subscribed after loading, so credits starts without any notification from the load. It
    // receives balances, not amounts; a credit is the difference between neighbouring entries.
    Coins::OnValueChanged().Add(Engine::Delegate<void(int)>::Lambda(nullptr, [this](int v) { credits.push_back(v); }));
  }

  /// A reward animation from the game's template, in the menu layer.
  UICoinAnimation* MakeAnimation() {
    // Gives null when the template or its component is missing, so callers assert on the result
    // before using it.
    auto prefab = Engine::Resources::Load<Engine::Template>("Templates/UI/CoinAnimation");
    Engine::SceneObject* o = prefab ? prefab->Instantiate(Find("UI/MenuUI")->transform()) : nullptr;
    return o ? o->GetComponent<UICoinAnimation>() : nullptr;
  }

  UICoins* coins = nullptr;
  std::vector<int> credits;
};

TEST_F(CoinsTest, TheRewardIsCreditedCoinByCoinAsTheCoinsLand) {
  struct Case {
    int reward;
    int perCoin;
    int atOnce;
  };
  // The reward is split over twenty coins and the remainder is paid at once: 47 gives 2 per coin
  // and 7 at once, while 15 gives 0 per coin and all 15 at once.
  for (const Case& c : std::vector<Case>{{200, 10, 0}, {100, 5, 0}, {47, 2, 7}, {15, 0, 15}, {0, 0, 0}}) {
    SCOPED_TRACE(c.reward);
    credits.clear();
    // Read anew for each row because the wallet carries over: after the first reward of 200, the
    // second row starts 200 higher.
    const int before = Coins::Value();
    UICoinAnimation* animation = MakeAnimation();
    ASSERT_NE(animation, nullptr);
    animation->Animate(coins, c.reward);
    EXPECT_EQ(animation->m_CoinsAmount->text(), "+" + std::to_string(c.reward));
    EXPECT_EQ(animation->transform()->childCount(), 1 + UICoinAnimation::kCoinCount) << "the label and twenty coins";
    // The list must hold one entry even when the remainder is 0, so crediting nothing still
    // notifies.
    ASSERT_EQ(credits, std::vector<int>{before + c.atOnce}) << "the remainder is credited at once";

    bool seenInBetween = false;
    ASSERT_TRUE(StepUntil(
        [&] {
          // Both bounds are strict, so the balances right after the remainder and after the last
          // coin do not count. With 0 per coin nothing lies between them and the flag stays false.
          seenInBetween |= Coins::Value() > before + c.atOnce && Coins::Value() < before + c.reward;
          return credits.size() == 1u + UICoinAnimation::kCoinCount;
        },
        4));
    // Runs on past the last landing so that a surplus credit would still be caught.
    StepSeconds(0.5f);
    ASSERT_EQ(credits.size(), 1u + UICoinAnimation::kCoinCount) << "one credit per landing coin, nothing more";
    // Entry 0 is the remainder, so landings start at 1. For small rewards the twenty steps are all
    // 0.
    for (size_t i = 1; i < credits.size(); ++i) EXPECT_EQ(credits[i] - credits[i - 1], c.perCoin) << "landing " << i;
    EXPECT_EQ(Coins::Value(), before + c.reward);
    EXPECT_EQ(seenInBetween, c.perCoin > 0) << "the balance climbs in steps";
    EXPECT_EQ(coins->m_ValueText->text(), std::to_string(before + c.reward));
    EXPECT_EQ(animation->transform()->childCount(), 1) << "every coin is gone once it landed";
    Engine::DestroyImmediate(animation->gameObject());
  }
}

TEST_F(CoinsTest, TheCoinsBurstOutThenFlyToTheDisplay) {
  UICoinAnimation* animation = MakeAnimation();
  ASSERT_NE(animation, nullptr);
  const Engine::Vector3 origin = UICoinAnimation::WorldPosition(animation->gameObject());
  const Engine::Vector3 target = UICoinAnimation::WorldPosition(coins->gameObject());
  animation->Animate(coins, 200);
  std::vector<Engine::SceneObject*> flying;
  // The label is a child too, so coins are picked by name.
  for (Engine::Transform* child : animation->transform()->children())
    if (child->name() == "Coin") flying.push_back(child->gameObject());
  ASSERT_EQ(flying.size(), 20u);
  for (Engine::SceneObject* coin : flying)
    EXPECT_LT(glm::distance(UICoinAnimation::WorldPosition(coin), origin), 0.01f) << "every coin starts at the reward";

  // Still within the burst, before any landing: the pointers in flying are used here for the last
  // time, since coins are removed when they land.
  StepSeconds(0.25f);
  for (Engine::SceneObject* coin : flying) {
    const Engine::Vector3 p = UICoinAnimation::WorldPosition(coin);
    EXPECT_LE(std::abs(p.x - origin.x), 100.0f);
    EXPECT_LE(std::abs(p.y - origin.y), 100.0f);
  }
  // The coins head for the display: the last frames before landing put them right next to it.
  const float distance = glm::distance(origin, target);
  ASSERT_GT(distance, 100.0f);
  // Starting from the full distance makes the final check fail if no coin is ever seen coming
  // nearer.
  float closest = distance;
  // 256 frames of 1/64 s are 4 s. The children are listed again each frame because landed coins
  // drop out.
  for (int frame = 0; frame < 64 * 4; ++frame) {
    Step();
    for (Engine::Transform* child : animation->transform()->children())
      if (child->name() == "Coin")
        closest = std::min(closest, glm::distance(UICoinAnimation::WorldPosition(child->gameObject()), target));
  }
  // A coin vanishes on landing, so arrival is judged by its last visible frames: for a display 400
  // units away, some coin must be seen within 20.
  EXPECT_LT(closest, 0.05f * distance);
}

TEST_F(CoinsTest, TheDisplayFollowsTheWalletWhileShown) {
  EXPECT_EQ(coins->m_ValueText->text(), std::to_string(kStartCoins));
  Coins::SetValue(3000);
  EXPECT_EQ(coins->m_ValueText->text(), "3000");
  coins->gameObject()->SetActive(false);
  Coins::SetValue(42);
  EXPECT_EQ(coins->m_ValueText->text(), "3000") << "a hidden display does not listen";
  coins->gameObject()->SetActive(true);
  EXPECT_EQ(coins->m_ValueText->text(), "42") << "shown again, it reads the wallet";
  ASSERT_NE(coins->m_AddCoinsButton.Get(), nullptr);
  // The click itself is accepted; it is the wallet that must stay the same.
  EXPECT_TRUE(coins->m_AddCoinsButton->Click());
  EXPECT_EQ(Coins::Value(), 42) << "the add-coins button does nothing";
}

TEST_F(CoinsTest, ABumpLiftsAndFlashesTheDisplayAndOverlappingBumpsReturnToTheStart) {
  auto* rect = coins->GetComponent<Engine::RectTransform>();
  const Engine::Vector2 start = rect->anchoredPosition();
  const Engine::Color colour = coins->m_BackgroundImage->color();
  const Engine::Color flash(1, 1, 1, 235.0f / 255.0f);

  coins->Animate();
  // No step lies between the call and this check: lift and flash must apply at once.
  EXPECT_EQ(rect->anchoredPosition(), start + Engine::Vector2(0, UICoins::kBumpHeight));
  EXPECT_EQ(coins->m_BackgroundImage->color(), flash);
  Step(3);  // 3/64 s: the first bump still holds
  // Starts while the display is still lifted. Taking the current position as the resting place
  // would leave it kBumpHeight too high at the end.
  coins->Animate();
  // About 0.11 s after the first bump began and 0.06 s after the second. The end of the first
  // already puts the display back.
  StepSeconds(0.06f);  // the first bump has ended, the second has not
  EXPECT_EQ(rect->anchoredPosition(), start);
  EXPECT_EQ(coins->m_BackgroundImage->color(), colour);
  StepSeconds(0.1f);
  EXPECT_EQ(rect->anchoredPosition(), start) << "the second bump returns to the captured start, not to the lift";
  EXPECT_EQ(coins->m_BackgroundImage->color(), colour);
}

TEST_F(CoinsTest, ABumpRunsOnWhileTheDisplayIsHidden) {
  auto* rect = coins->GetComponent<Engine::RectTransform>();
  const Engine::Vector2 start = rect->anchoredPosition();
  coins->Animate();
  // A bump that stopped along with the hidden layer would leave the display lifted.
  Find("UI/MenuUI")->SetActive(false);
  StepSeconds(0.1f);
  EXPECT_EQ(rect->anchoredPosition(), start);
}

// ---- Shake ----

TEST_F(CoinsTest, AShakeTurnsOnlyAboutZAndEndsUnrotated) {
  Engine::Transform* target = coins->transform();
  UIManager::DoShake(target);
  float largest = 0;
  // 40 frames are 0.625 s, by which time the shake must have finished and removed its tween.
  for (int frame = 0; frame < 40; ++frame) {
    Step();
    const Engine::Vector3 e = target->localEulerAngles();
    EXPECT_NEAR(e.x, 0, 1e-3f);
    EXPECT_NEAR(e.y, 0, 1e-3f);
    // Euler angles may come back as 0 to 360, so a turn of -10 degrees reads as 350; mapping it
    // back keeps the size comparison meaningful.
    const float z = e.z > 180 ? e.z - 360 : e.z;
    largest = std::max(largest, std::abs(z));
    EXPECT_LE(std::abs(z), 75.01f);
  }
  EXPECT_GT(largest, 5.0f) << "it did shake";
  EXPECT_EQ(Engine::Tween::TweensOf(target), 0);
  // Compared exactly: the shake must end on the identity rotation, not merely close to it, or
  // repeated shakes could add up to a tilt.
  EXPECT_EQ(target->localRotation(), Engine::Quaternion(1, 0, 0, 0));
}

TEST_F(CoinsTest, ASecondShakeCompletesTheFirstBeforeStarting) {
  Engine::Transform* target = coins->transform();
  UIManager::DoShake(target);
  StepSeconds(0.2f);
  // The target must be visibly turned at this point, otherwise the identity check after the second
  // call would prove nothing.
  ASSERT_NE(target->localRotation(), Engine::Quaternion(1, 0, 0, 0));
  UIManager::DoShake(target);
  // Checked before any step, so completing the first shake and starting the second both happen
  // inside the call.
  EXPECT_EQ(Engine::Tween::TweensOf(target), 1) << "the shakes do not pile up";
  EXPECT_EQ(target->localRotation(), Engine::Quaternion(1, 0, 0, 0)) << "the first one jumped to its end";
  // Long enough for the second shake counted from its own start, 0.2 s after the first.
  StepSeconds(0.55f);
  EXPECT_EQ(Engine::Tween::TweensOf(target), 0);
  EXPECT_EQ(target->localRotation(), Engine::Quaternion(1, 0, 0, 0));
  UIManager::DoShake(nullptr);  // nothing to shake
}

}  // namespace
}  // namespace UiTest
