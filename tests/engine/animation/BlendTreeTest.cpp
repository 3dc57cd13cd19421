// Blend tree weights: the 2D locomotion layouts at their centre, children and corners, 1D lines.
#include <fmt/format.h>

#include "tests/engine/animation/AnimationTestSupport.h"

namespace Engine::AnimationTests {
namespace {

// Child i takes points[i], so a weight's index is also the index of its point. Thresholds stay at
// their default, which is why the 1D test builds its tree by hand.
BlendTree Tree(BlendTreeType type, const std::vector<Vector2>& points) {
  BlendTree t;
  t.m_BlendType = type;
  for (const auto& p : points) {
    ChildMotion c;
    c.m_Position = p;
    t.m_Children.push_back(c);
  }
  return t;
}

// Idle at the centre, walks at 0.5 and runs at 1 in the four directions, as the characters use.
const std::vector<Vector2> kLocomotion = {{0, 0},  {0, 0.5f},  {0, 1},  {0, -0.5f}, {0, -1},
                                          {0.5f, 0}, {1, 0}, {-0.5f, 0}, {-1, 0}};
// These values index kLocomotion and the weights computed from it, so both lists must keep the
// same order.
enum { Idle, WalkF, RunF, WalkB, RunB, WalkR, RunR, WalkL, RunL };

std::vector<float> Weights(const BlendTree& t, Vector2 p) {
  std::vector<float> w;
  ComputeBlendWeights(t, p.x, p.y, w);
  return w;
}

TEST(BlendTreeTest, FreeformDirectionalLocomotion) {
  const BlendTree t = Tree(BlendTreeType::FreeformDirectional2D, kLocomotion);
  struct Case {
    Vector2 at;
    std::vector<std::pair<int, float>> expect;  // the others are 0
  };
  // Between two children on one ray the weight follows the distance: at 0.75, (0.75 - 0.5) / (1 -
  // 0.5) gives the run 0.5. A corner such as (1, 1) has length 1.41, outside the ring of runs, and
  // lies 45 degrees from two of them, so they share it equally and the walks and idle get nothing.
  const std::vector<Case> cases = {
      {{0, 0}, {{Idle, 1}}},
      {{0, 0.25f}, {{Idle, 0.5f}, {WalkF, 0.5f}}},
      {{0, 0.75f}, {{WalkF, 0.5f}, {RunF, 0.5f}}},
      {{0, 1}, {{RunF, 1}}},
      {{0, 4}, {{RunF, 1}}},  // beyond the outer ring: the run
      {{-0.5f, 0}, {{WalkL, 1}}},
      {{0, -1}, {{RunB, 1}}},
      {{1, 1}, {{RunF, 0.5f}, {RunR, 0.5f}}},
      {{-1, 1}, {{RunF, 0.5f}, {RunL, 0.5f}}},
      {{1, -1}, {{RunB, 0.5f}, {RunR, 0.5f}}},
      {{-1, -1}, {{RunB, 0.5f}, {RunL, 0.5f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("at ({}, {})", c.at.x, c.at.y));
    std::vector<float> w = Weights(t, c.at);
    std::vector<float> want(kLocomotion.size(), 0.0f);
    for (auto [i, v] : c.expect) want[i] = v;
    for (size_t i = 0; i < w.size(); ++i) EXPECT_NEAR(w[i], want[i], 1e-4f) << "child " << i;
  }
}

TEST(BlendTreeTest, WeightsAreNeverNegativeAndSumToOneEverywhere) {
  for (BlendTreeType type : {BlendTreeType::FreeformDirectional2D, BlendTreeType::FreeformCartesian2D,
                             BlendTreeType::SimpleDirectional2D}) {
    // The simple type gets one child per direction, whereas kLocomotion has a walk and a run along
    // each.
    const BlendTree t = Tree(type, type == BlendTreeType::SimpleDirectional2D
                                       ? std::vector<Vector2>{{0, 0}, {0, 1}, {1, 0}, {0, -1}, {-1, 0}}
                                       : kLocomotion);
    // Steps of 0.25 are exact in binary, so the grid includes 1.5 and lands exactly on the
    // children, the centre among them, as well as beyond the outer ring.
    for (float x = -1.5f; x <= 1.5f; x += 0.25f)
      for (float y = -1.5f; y <= 1.5f; y += 0.25f) {
        std::vector<float> w = Weights(t, {x, y});
        float sum = 0;
        for (float v : w) {
          EXPECT_GE(v, 0.0f);
          sum += v;
        }
        EXPECT_NEAR(sum, 1.0f, 1e-4f) << "type " << static_cast<int>(type) << " at " << x << ", " << y;
      }
  }
}

TEST(BlendTreeTest, SimpleDirectionalSharesBetweenNeighboursAndTheCentre) {
  const BlendTree t = Tree(BlendTreeType::SimpleDirectional2D, {{0, 0}, {0, 1}, {1, 0}, {0, -1}, {-1, 0}});
  // (0.5, 0.5) is 0.5 * (0, 1) + 0.5 * (1, 0). These shares already add up to 1, so the centre
  // gets nothing.
  std::vector<float> w = Weights(t, {0.5f, 0.5f});
  EXPECT_NEAR(w[1], 0.5f, 1e-5f);
  EXPECT_NEAR(w[2], 0.5f, 1e-5f);
  EXPECT_NEAR(w[0], 0.0f, 1e-5f);
  // Here the two neighbours take 0.25 each, and the centre takes the remaining 0.5.
  w = Weights(t, {-0.25f, -0.25f});
  EXPECT_NEAR(w[3], 0.25f, 1e-5f);
  EXPECT_NEAR(w[4], 0.25f, 1e-5f);
  EXPECT_NEAR(w[0], 0.5f, 1e-5f);
  // The origin has no direction to choose neighbours by, so the centre child must take everything.
  w = Weights(t, {0, 0});
  EXPECT_NEAR(w[0], 1.0f, 1e-6f);
}

TEST(BlendTreeTest, OneDimensionalLine) {
  BlendTree t;
  t.m_BlendType = BlendTreeType::Simple1D;
  // The gaps are uneven on purpose of the check: 2 lies at (2 - 1) / (3 - 1) = 0.5 between the
  // last two children.
  for (float th : {0.0f, 1.0f, 3.0f}) {
    ChildMotion c;
    c.m_Threshold = th;
    t.m_Children.push_back(c);
  }
  // Values outside the thresholds hold the end child. The expected weights are exact binary
  // fractions, so plain equality works.
  EXPECT_EQ(Weights(t, {-1, 0}), (std::vector<float>{1, 0, 0}));
  EXPECT_EQ(Weights(t, {2, 0}), (std::vector<float>{0, 0.5f, 0.5f}));
  EXPECT_EQ(Weights(t, {0.25f, 0}), (std::vector<float>{0.75f, 0.25f, 0}));
  EXPECT_EQ(Weights(t, {9, 0}), (std::vector<float>{0, 0, 1}));
}

}  // namespace
}  // namespace Engine::AnimationTests
