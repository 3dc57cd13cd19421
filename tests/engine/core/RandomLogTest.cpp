// The seeded random source and the log capture.
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "tests/engine/core/CoreTestTypes.h"

#include <climits>

namespace {

using namespace Engine;

// Checks that the shared random generator repeats its sequence for a given seed and that its
// samples stay inside their bounds, then checks what a log capture records. The random tests call
// Random::InitState before drawing, because the generator is global and its sequence would
// otherwise depend on what ran earlier. Bounds are asserted on single draws, while the lowest,
// highest or mean value over thousands of draws shows that the range is filled. The log test nests
// two captures and compares what each has collected.
TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
  auto draw = [](uint32_t seed) {
    Random::InitState(seed);
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
      out.push_back(Random::value());
      out.push_back(static_cast<float>(Random::Range(0, 1000)));
      out.push_back(Random::insideUnitSphere().x);
    }
    return out;
  };
  EXPECT_EQ(draw(42), draw(42));
  EXPECT_NE(draw(42), draw(43));
  // The application seeds it at start.
  Engine::Testing::EngineTestWorld::Options options;
  options.seed = 42;
  // Drawing before the world exists leaves the generator far into the sequence, so value() matches
  // seeded[0] below because building the world seeds it again.
  const std::vector<float> seeded = draw(42);
  Engine::Testing::EngineTestWorld world(options);
  EXPECT_EQ(Random::Seed(), 42u);
  EXPECT_EQ(Random::value(), seeded[0]);
}

TEST(RandomTest, IntegerRangeExcludesItsMaximum) {
  Random::InitState(7);
  struct Row {
    int min, max;
  };
  // {10, 11} can only give 10. The width of {INT_MIN, INT_MAX} is 4294967295, which does not fit
  // in an int.
  const Row rows[] = {{0, 2}, {-3, 3}, {10, 11}, {0, 1000}, {INT_MIN, INT_MAX}, {INT_MAX - 1, INT_MAX}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "[" << r.min << ", " << r.max << ")");
    int lowest = INT_MAX, highest = INT_MIN;
    for (int i = 0; i < 4000; ++i) {
      int v = Random::Range(r.min, r.max);
      ASSERT_GE(v, r.min);
      ASSERT_LT(v, r.max);
      lowest = std::min(lowest, v);
      highest = std::max(highest, v);
    }
    // Both ends are expected only for narrow ranges; 4000 draws cannot cover the wide one. The
    // cast widens the subtraction, which would overflow an int for INT_MIN to INT_MAX.
    if (static_cast<int64_t>(r.max) - r.min <= 1000) {
      EXPECT_EQ(lowest, r.min);
      EXPECT_EQ(highest, r.max - 1);
    }
  }
  // Empty and reversed ranges give their minimum.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST(RandomTest, FloatRangesIncludeBothEnds) {
  Random::InitState(11);
  struct Row {
    float min, max;
  };
  // Near 1e6 floats are 0.0625 apart, so that row has just nine possible values. {3, -2} is
  // reversed and must still fill -2 to 3.
  const Row rows[] = {{0, 1}, {-1, 1}, {0.1f, 0.3f}, {5, 5}, {1e6f, 1e6f + 0.5f}, {3, -2}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.min << " .. " << r.max);
    const float lo = std::min(r.min, r.max), hi = std::max(r.min, r.max);
    float lowest = hi, highest = lo;
    for (int i = 0; i < 20000; ++i) {
      float v = Random::Range(r.min, r.max);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      lowest = std::min(lowest, v);
      highest = std::max(highest, v);
    }
    // The slack is 1% of the width: 0.05 for {3, -2}, and zero for {5, 5}, which must give exactly
    // 5.
    EXPECT_LE(lowest - lo, (hi - lo) * 0.01f);
    EXPECT_LE(hi - highest, (hi - lo) * 0.01f);
  }
  for (int i = 0; i < 20000; ++i) {
    float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
  }
}

TEST(RandomTest, UnitSphereAndCircleSamples) {
  Random::InitState(3);
  float longest = 0;
  Vector3 sum(0);
  for (int i = 0; i < 5000; ++i) {
    Vector3 v = Random::insideUnitSphere();
    ASSERT_LE(SqrMagnitude(v), 1.0f);
    longest = std::max(longest, Magnitude(v));
    sum += v;
    ASSERT_NEAR(Magnitude(Random::onUnitSphere()), 1.0f, 1e-5f);
    ASSERT_LE(glm::length(Random::insideUnitCircle()), 1.0f);
  }
  EXPECT_GT(longest, 0.95f) << "samples fill the ball";
  EXPECT_LT(Magnitude(sum / 5000.0f), 0.05f) << "and are centred";
}

TEST(LogTest, CaptureCollectsMessagesByLevelAndFragment) {
  LogCapture outer;
  {
    LogCapture inner;
    Log::Error("Scene '{}' couldn't be loaded", "Floor7");
    Log::Warning("slow frame: {} ms", 40);
    Log::Info("loaded {}", 3);
    Log::Debug("detail");
    EXPECT_EQ(inner.Count(LogLevel::Error), 1);
    EXPECT_TRUE(inner.Contains(LogLevel::Error, "'Floor7'"));
    EXPECT_FALSE(inner.Contains(LogLevel::Warning, "'Floor7'")) << "levels are kept apart";
    EXPECT_TRUE(inner.Contains(LogLevel::Warning, "40 ms"));
    EXPECT_TRUE(inner.Contains(LogLevel::Debug, "detail")) << "captures see levels below the console's minimum";
    ASSERT_EQ(inner.Entries().size(), 4u);
    EXPECT_EQ(inner.Entries()[2].message, "loaded 3");
    inner.Clear();
    EXPECT_TRUE(inner.Entries().empty());
  }
  Log::Error("after");
  // Clearing the inner capture did not touch this one: four messages from the block plus "after"
  // make five.
  EXPECT_EQ(outer.Entries().size(), 5u) << "nested captures each get every message";
  EXPECT_EQ(outer.Count(LogLevel::Error, "after"), 1);
}

}  // namespace
