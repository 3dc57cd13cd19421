#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "tests/engine/tween/TweenFixture.h"

namespace Engine::Testing {
namespace {

// A float driven by a tween, with a count of setter calls.
struct Value {
  float v = 0;
  int sets = 0;
  Tween To(float end, float duration) {
    return Tween::To([this] { return v; }, [this](float x) { v = x, ++sets; }, end, duration);
  }
};

using TweenTest = TweenFixture;

TEST_F(TweenTest, ReachesItsEndValueExactlyAndCompletesOnce) {
  // Durations and frame steps that do not divide evenly, so the end is reached by a partial step.
  struct Case {
    float from, to, duration, step;
  };
  for (Case c : {Case{0.1f, 0.3f, 0.5f, 1 / 60.0f}, Case{-3.7f, 11.1f, 0.7f, 0.1f}, Case{5, 5, 0.25f, 0.3f},
                 Case{2, -1, 1.0f / 3.0f, 1 / 30.0f}}) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " over " << c.duration);
    Value x{c.from};
    int completed = 0;
    Tween t = x.To(c.to, c.duration).SetEase(Ease::OutBack).OnComplete([&] { ++completed; });
    world.StepBy(0);  // frame 0: the tween starts from the current value and does not move
    EXPECT_FLOAT_EQ(x.v, c.from);
    for (int frame = 0; frame < 1000 && t.IsActive(); ++frame) world.StepBy(c.step);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(x.v, c.to);  // exactly, not approximately
    EXPECT_EQ(completed, 1);
    const int sets = x.sets;
    world.StepBy(c.step);
    world.StepBy(c.step);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(x.sets, sets);
  }
}

TEST_F(TweenTest, VectorAndColorTweensEndExactly) {
  Vector2 a(0.1f, 0.2f);
  Vector3 b(1, 2, 3);
  Color c(0, 0, 0, 0);
  Tween::To([&] { return a; }, [&](Vector2 v) { a = v; }, Vector2(0.3f, -0.7f), 0.4f).SetEase(Ease::InOutSine);
  Tween::To([&] { return b; }, [&](Vector3 v) { b = v; }, Vector3(-0.3f, 0.7f, 1e-3f), 0.4f).SetEase(Ease::OutCubic);
  Tween::To([&] { return c; }, [&](Color v) { c = v; }, Color(0.9f, 0.1f, 0.33f, 1), 0.4f);
  world.StepBy(0.2f);
  EXPECT_GT(a.x, 0.1f);
  EXPECT_LT(a.x, 0.3f);
  EXPECT_GT(c.a, 0.0f);
  EXPECT_LT(c.a, 1.0f);
  world.StepBy(0.25f);
  EXPECT_EQ(a, Vector2(0.3f, -0.7f));
  EXPECT_EQ(b, Vector3(-0.3f, 0.7f, 1e-3f));
  EXPECT_EQ(c, Color(0.9f, 0.1f, 0.33f, 1));
  EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

// Reference curves written out from their formulas: the tween must map each Ease to the same curve.
TEST_F(TweenTest, EaseCurvesMatchTheirFormulasAtSamplePoints) {
  const float pi = Mathf::PI;
  struct Case {
    Ease ease;
    float t, expected;
  };
  const std::vector<Case> cases = {
      {Ease::Linear, 0.5f, 0.5f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InSine, 0.5f, 1 - std::cos(pi / 4)},
      {Ease::OutSine, 0.5f, std::sin(pi / 4)},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InOutSine, 0.25f, (1 - std::cos(pi / 4)) / 2},
      {Ease::OutQuart, 0.5f, 1 - 0.0625f},
      {Ease::OutExpo, 0.5f, 1 - std::pow(2.0f, -5.0f)},
      {Ease::OutCirc, 0.5f, std::sqrt(1 - 0.25f)},
      // Back: overshoots past the end before settling (s = 1.70158).
      {Ease::OutBack, 0.5f, 1 + 2.70158f * -0.125f + 1.70158f * 0.25f},
      {Ease::InBack, 0.5f, 0.125f * 2.70158f - 0.25f * 1.70158f},
      {Ease::OutBounce, 0.5f, 7.5625f * std::pow(0.5f - 1.5f / 2.75f, 2.0f) + 0.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(EaseName(c.ease));
    float v = 0;
    Tween::To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f).SetEase(c.ease);
    TweenManager::Update(0);  // starts: reads 0
    TweenManager::Update(c.t);
    EXPECT_NEAR(v, 10 * c.expected, 1e-3f);
    EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-4f);
    TweenManager::Clear();
  }
  // Every curve starts at 0 and ends at 1.
  for (int i = 0; i < kEaseCount; ++i) {
    EXPECT_NEAR(EvaluateEase(static_cast<Ease>(i), 0), 0, 1e-3f) << EaseName(static_cast<Ease>(i));
    EXPECT_NEAR(EvaluateEase(static_cast<Ease>(i), 1), 1, 1e-3f) << EaseName(static_cast<Ease>(i));
  }
}

TEST_F(TweenTest, CompleteAndKillByTarget) {
  SceneObject* a = world.CreateObject("A");
  SceneObject* b = world.CreateObject("B");
  Value a1{0}, a2{100}, b1{0};
  int doneA1 = 0, doneA2 = 0, doneB1 = 0;
  a1.To(1, 2).SetTarget(a).OnComplete([&] { ++doneA1; });
  a2.To(200, 2).SetTarget(a).SetDelay(5).OnComplete([&] { ++doneA2; });  // still waiting: completes all the same
  Tween tb = b1.To(1, 2).SetTarget(b).OnComplete([&] { ++doneB1; });
  world.StepBy(0.5f);
  const float bMid = b1.v;
  EXPECT_EQ(Tween::TweensOf(a), 2);

  EXPECT_EQ(Tween::Complete(a), 2);
  EXPECT_EQ(a1.v, 1);
  EXPECT_EQ(a2.v, 200);
  EXPECT_EQ(doneA1, 1);
  EXPECT_EQ(doneA2, 1);
  EXPECT_EQ(Tween::TweensOf(a), 0);
  EXPECT_TRUE(tb.IsActive());
  EXPECT_EQ(b1.v, bMid);

  EXPECT_EQ(Tween::Kill(b), 1);  // in place, no callback
  EXPECT_FALSE(tb.IsActive());
  world.StepSeconds(3);
  EXPECT_EQ(b1.v, bMid);
  EXPECT_EQ(doneB1, 0);

  // Kill with complete: the end value and the callback, like Complete.
  Value c{0};
  int doneC = 0;
  c.To(4, 1).SetTarget(b).OnComplete([&] { ++doneC; });
  EXPECT_EQ(Tween::Kill(b, true), 1);
  EXPECT_EQ(c.v, 4);
  EXPECT_EQ(doneC, 1);
  EXPECT_EQ(Tween::Kill(b), 0);
}

TEST_F(TweenTest, OnCompleteMayStartTheNextTweenOfTheSameTarget) {
  // A pulse: each tween's OnComplete starts the next on the same target. Completing the target must end
  // only the tweens it found, not the one their callbacks start.
  int target = 0;
  Value x{0};
  int chained = 0;
  x.To(1, 1).SetTarget(&target).OnComplete([&] {
    ++chained;
    x.To(0, 1).SetTarget(&target);
  });
  EXPECT_EQ(Tween::Complete(&target), 1);
  EXPECT_EQ(chained, 1);
  EXPECT_EQ(x.v, 1);
  EXPECT_EQ(Tween::TweensOf(&target), 1);
  world.StepBy(0);
  world.StepSeconds(1.1f);
  EXPECT_EQ(x.v, 0);
  EXPECT_EQ(Tween::TweensOf(&target), 0);
}

TEST_F(TweenTest, ScaledTweensStopAtTimeScaleZeroUnscaledOnesGoOn) {
  Value scaled{0}, unscaled{0};
  Tween ts = scaled.To(1, 1);
  Tween tu = unscaled.To(1, 1).SetUpdate(true);
  Time::SetTimeScale(0);
  world.StepSeconds(0.5f);
  EXPECT_EQ(scaled.v, 0);
  EXPECT_GT(unscaled.v, 0.2f);
  world.StepSeconds(0.6f);
  EXPECT_EQ(unscaled.v, 1);
  EXPECT_FALSE(tu.IsActive());
  EXPECT_TRUE(ts.IsActive());
  EXPECT_EQ(scaled.v, 0);

  // Half speed: a one-second tween takes two unscaled seconds.
  Time::SetTimeScale(0.5f);
  world.StepSeconds(1.5f);
  EXPECT_TRUE(ts.IsActive());
  world.StepSeconds(0.6f);
  EXPECT_FALSE(ts.IsActive());
  EXPECT_EQ(scaled.v, 1);
}

TEST_F(TweenTest, DelayReadsTheStartValueWhenItEnds) {
  Value x{0};
  x.To(10, 1).SetDelay(0.5f).SetEase(Ease::Linear);
  world.StepBy(0.25f);
  EXPECT_EQ(x.sets, 0);  // waiting: the value is left alone
  x.v = 6;               // moved by game code during the delay
  world.StepBy(0.25f);   // delay over: starts from 6
  world.StepBy(0.25f);
  world.StepBy(0.25f);
  EXPECT_NEAR(x.v, 8, 1e-3f);
  world.StepBy(0.25f);
  world.StepBy(0.25f);
  EXPECT_EQ(x.v, 10);
}

TEST_F(TweenTest, TweenOfADestroyedTargetDiesSilently) {
  SceneObject* o = world.CreateObject("Panel");
  Value x{0};
  int done = 0;
  Tween t = x.To(1, 1).SetTarget(o).OnComplete([&] { ++done; });
  world.StepBy(0.2f);
  const int sets = x.sets;
  Destroy(o);
  world.StepBy(0.1f);  // destroyed at the end of this frame
  world.StepSeconds(2);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(done, 0);
  EXPECT_LE(x.sets, sets + 1);  // at most the frame the destroy was still pending
  EXPECT_EQ(TweenManager::ActiveCount(), 0);
  t.Complete();  // on a dead handle: nothing
  EXPECT_EQ(done, 0);
}

TEST_F(TweenTest, HandlesOfEndedTweensNeverReachTheTweenReusingTheirSlot) {
  Value x{0}, y{0};
  Tween old = x.To(1, 1);
  old.Kill();
  Tween fresh = y.To(1, 1);  // reuses the freed slot
  EXPECT_FALSE(old.IsActive());
  old.Kill();
  old.SetEase(Ease::InBack).OnComplete([] { FAIL() << "stale handle reached the new tween"; });
  EXPECT_TRUE(fresh.IsActive());
  world.StepBy(0);
  world.StepSeconds(1.1f);
  EXPECT_EQ(y.v, 1);
  EXPECT_EQ(x.v, 0);
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheNextUpdateAndNegativeIsLogged) {
  Value x{3};
  int done = 0;
  x.To(7, 0).OnComplete([&] { ++done; });
  EXPECT_EQ(x.v, 3);
  TweenManager::Update(0);
  EXPECT_EQ(x.v, 7);
  EXPECT_EQ(done, 1);

  LogCapture log;
  x.To(1, -2);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "negative"));
  TweenManager::Update(0);
  EXPECT_EQ(x.v, 1);
}

TEST_F(TweenTest, PoolReusesSlotsWithoutGrowing) {
  TweenManager::Reserve(64);
  const int capacity = TweenManager::Capacity();
  std::vector<Value> values(40);
  for (int round = 0; round < 10; ++round) {
    for (auto& v : values) v.To(1, 0.1f);
    TweenManager::Update(0.2f);
    TweenManager::Update(0.2f);
  }
  EXPECT_EQ(TweenManager::Capacity(), capacity);
  EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

}  // namespace
}  // namespace Engine::Testing
