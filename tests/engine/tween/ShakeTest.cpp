/*
 * Drives shake tweens through the tween manager and checks the values their setters receive. A
 * shared helper plays a shake to its end and returns the recorded values, which the tests compare
 * with the start value, the strength or another run. The last test instead ends its shake early by
 * hand. Time advances through direct manager updates, not world steps.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "tests/engine/tween/TweenFixture.h"

namespace Engine::Testing {
namespace {

using ShakeTest = TweenFixture;

// Runs a shake to its end in 60 fps frames and returns every value the setter received.
std::vector<Vector3> RunShake(Vector3& value, float duration, Vector3 strength, int vibrato, float randomness,
                              bool fadeOut) {
  std::vector<Vector3> seen;
  Tween t = Tween::Shake([&] { return value; },
                         [&](Vector3 v) {
                           value = v;
                           seen.push_back(v);
                         },
                         duration, strength, vibrato, randomness, fadeOut);
  // The cap of 1000 frames, about 16.7 seconds, keeps a shake that never ends from hanging the
  // test.
  for (int i = 0; i < 1000 && t.IsActive(); ++i) TweenManager::Update(1 / 60.0f);
  return seen;
}

TEST_F(ShakeTest, EndsExactlyOnTheStartValueAndStaysWithinStrength) {
  struct Case {
    float duration;
    Vector3 strength;
    int vibrato;
    float randomness;
    bool fadeOut;
  };
  for (Case c : {Case{0.5f, Vector3(1), 10, 90, true}, Case{1.0f, Vector3(0.3f, 2, 0.5f), 20, 180, false},
                 Case{0.1f, Vector3(5), 1, 0, true}}) {
    SCOPED_TRACE(testing::Message() << c.duration << "s vibrato " << c.vibrato);
    const Vector3 start(3.25f, -1.5f, 7.125f);
    Vector3 p = start;
    std::vector<Vector3> seen = RunShake(p, c.duration, c.strength, c.vibrato, c.randomness, c.fadeOut);
    // Stops the test here on too few values, since back() below needs a non-empty vector.
    ASSERT_GT(seen.size(), 3u);
    EXPECT_EQ(p, start);
    EXPECT_EQ(seen.back(), start);
    float largest = 0;
    for (const Vector3& v : seen) {
      Vector3 o = v - start;
      // Checked per axis, so a wide y limit of 2 cannot hide an x offset beyond 0.3.
      for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::abs(o[axis]), c.strength[axis] + 1e-4f);
      largest = std::max(largest, Magnitude(o));
    }
    // Strength (1, 1, 1) has magnitude 1.73, so some offset must exceed about 0.35. A setter fed
    // only the start value would pass every check above.
    EXPECT_GT(largest, 0.2f * Magnitude(c.strength));  // it did shake
  }
}

TEST_F(ShakeTest, FadeOutShrinksTheOffsets) {
  // Starting at the origin makes each recorded value its own offset.
  Vector3 p(0);
  std::vector<Vector3> seen = RunShake(p, 1.0f, Vector3(1), 10, 90, true);
  // Largest offset in the first and in the last quarter of the shake.
  const size_t quarter = seen.size() / 4;
  float early = 0, late = 0;
  for (size_t i = 0; i < quarter; ++i) early = std::max(early, Magnitude(seen[i]));
  for (size_t i = seen.size() - quarter; i < seen.size(); ++i) late = std::max(late, Magnitude(seen[i]));
  EXPECT_LT(late, early * 0.6f);
}

TEST_F(ShakeTest, ZeroStrengthAxesStayStillAndASeedRepeatsTheShake) {
  Random::InitState(42);
  Vector3 a(1, 2, 3);
  std::vector<Vector3> first = RunShake(a, 0.5f, Vector3(0.5f, 0, 0), 12, 90, true);
  for (const Vector3& v : first) {
    EXPECT_EQ(v.y, 2);
    EXPECT_EQ(v.z, 3);
  }
  // Seeded again because the first run may have advanced the generator.
  Random::InitState(42);
  Vector3 b(1, 2, 3);
  std::vector<Vector3> second = RunShake(b, 0.5f, Vector3(0.5f, 0, 0), 12, 90, true);
  EXPECT_EQ(first, second);
}

TEST_F(ShakeTest, CompletingAShakePutsTheValueBack) {
  Vector3 p(1, 1, 1);
  Tween t = Tween::Shake([&] { return p; }, [&](Vector3 v) { p = v; }, 2.0f, 3.0f);
  // Stops well short of the 2 second duration, so Complete has a displaced value to put back.
  TweenManager::Update(0.33f);
  EXPECT_NE(p, Vector3(1, 1, 1));
  t.Complete();
  EXPECT_EQ(p, Vector3(1, 1, 1));
}

}  // namespace
}  // namespace Engine::Testing
