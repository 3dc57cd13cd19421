// Random ranges, weighted choice and the shuffle, all over the engine's seeded random source.
#include <algorithm>
#include <climits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "toolkit/CollectionUtils.h"
#include "toolkit/MinMax.h"
#include "toolkit/Probability.h"
#include "toolkit/TimeUtility.h"

namespace ToolkitTest {
namespace {

// Draws many values from the random helpers and compares them with the range or the shares
// expected. SetUp gives the engine's generator the same seed before each test of this fixture, so
// the counts repeat from run to run and do not depend on earlier tests. Histogram does the
// counting for the weighted and the probability draws. The frame time test at the end uses no
// random numbers and stands outside the fixture.
class RandomUtilitiesTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Random::InitState(1234); }
};

TEST_F(RandomUtilitiesTest, IntMinMaxIncludesBothEndsOverEveryRange) {
  struct Case {
    int32_t min, max;
    std::set<int32_t> all;  // every value that must come out (empty: only check the bounds)
  };
  // The last case spans 2^32 values, a width that does not fit in 32 bits, just as max + 1 does
  // not fit when max is INT_MAX.
  const std::vector<Case> cases = {
      {2, 4, {2, 3, 4}},
      {-1, 1, {-1, 0, 1}},
      {7, 7, {7}},
      {INT_MAX - 1, INT_MAX, {INT_MAX - 1, INT_MAX}},  // max + 1 would overflow
      {INT_MIN, INT_MIN + 1, {INT_MIN, INT_MIN + 1}},
      {INT_MIN, INT_MAX, {}},
  };
  for (const Case& c : cases) {
    IntMinMax range(c.min, c.max);
    EXPECT_EQ(range.Min(), c.min);
    EXPECT_EQ(range.Max(), c.max);
    std::set<int32_t> seen;
    // For a range of three values, the chance that 300 fair draws miss one is practically nil, so
    // the set of values seen can be compared exactly.
    for (int i = 0; i < 300; ++i) {
      int32_t v = range.GetRandom();
      ASSERT_GE(v, c.min);
      ASSERT_LE(v, c.max);
      seen.insert(v);
    }
    // Over the full range repeats are very rare, so more than 250 different values out of 300
    // shows that the draws are not stuck in a small part of it.
    if (!c.all.empty()) EXPECT_EQ(seen, c.all) << c.min << ".." << c.max;
    else EXPECT_GT(seen.size(), 250u);
  }
  EXPECT_EQ(IntMinMax(5, 3).GetRandom(), 5);  // reversed: the minimum
}

TEST_F(RandomUtilitiesTest, FloatMinMaxStaysInsideItsRange) {
  EXPECT_EQ(FloatMinMax(1, 1).GetRandom(), 1.0f);
  FloatMinMax range(-2, 3);
  for (int i = 0; i < 500; ++i) {
    float v = range.GetRandom();
    ASSERT_GE(v, -2.0f);
    ASSERT_LE(v, 3.0f);
  }
}

struct Weighted : IWeightItem {
  Weighted(std::string n, float w) : name(std::move(n)), weight(w) {}
  float Weight() const override { return weight; }
  std::string name;
  float weight;
};

struct Chance : IProbabilityItem {
  // In p(p) the outer name is the member and the inner one the parameter, which hides it.
  Chance(std::string n, float p) : name(std::move(n)), p(p) {}
  float Probability() const override { return p; }
  std::string name;
  float p;
};

// How often each item came out over `draws` draws.
template <typename T, typename Draw>
std::vector<int> Histogram(const std::vector<T>& items, int draws, Draw draw) {
  std::vector<int> counts(items.size());
  for (int i = 0; i < draws; ++i) {
    T picked = draw(items);
    auto it = std::find(items.begin(), items.end(), picked);
    // Items are matched by pointer, and counts[i] belongs to items[i]. A result that is not in the
    // list is left out, so the counts would then add up to less than the number of draws.
    if (it != items.end()) counts[static_cast<size_t>(it - items.begin())]++;
  }
  return counts;
}

TEST_F(RandomUtilitiesTest, GetWeightedChoosesEachItemInProportionToItsWeight) {
  // The lambda gives Histogram one callable that accepts whichever list type it is called with.
  auto draw = [](const auto& list) { return Probability::GetWeighted(list); };
  Weighted zero("zero", 0), five("five", 5);
  // An item of weight 0 is never chosen while another has weight, even when it comes first in the
  // list.
  EXPECT_EQ(Histogram(std::vector<const Weighted*>{&zero, &five}, 500, draw), (std::vector<int>{0, 500}));

  Weighted one("one", 1), three("three", 3);
  auto counts = Histogram(std::vector<const Weighted*>{&one, &three}, 4000, draw);
  // The weights 1 and 3 give shares of 1/4 and 3/4 of 4000 draws. The standard deviation is about
  // 27, so a margin of 120 is more than four deviations wide.
  EXPECT_NEAR(counts[0], 1000, 120);
  EXPECT_NEAR(counts[1], 3000, 120);

  // All weights 0: a uniformly random item.
  Weighted a("a", 0), b("b", 0), c("c", 0);
  counts = Histogram(std::vector<const Weighted*>{&a, &b, &c}, 3000, draw);
  for (int n : counts) EXPECT_NEAR(n, 1000, 120);

  EXPECT_EQ(Probability::GetWeighted(std::vector<const Weighted*>{}), nullptr);
  // Shared pointers work the same way.
  auto shared = std::make_shared<Weighted>("s", 1.0f);
  EXPECT_EQ(Probability::GetWeighted(std::vector<std::shared_ptr<Weighted>>{shared}), shared);
}

TEST_F(RandomUtilitiesTest, GetWalksTheProbabilitiesAndFallsBackToTheLastItem) {
  auto draw = [](const auto& list) { return Probability::Get(list); };
  Chance quarter("q", 0.25f), rest("r", 0.75f);
  auto counts = Histogram(std::vector<const Chance*>{&quarter, &rest}, 4000, draw);
  EXPECT_NEAR(counts[0], 1000, 120);
  EXPECT_NEAR(counts[1], 3000, 120);

  // Probabilities adding up to less than 1: a draw past the sum gives the last item.
  Chance small("s", 0.1f), other("o", 0.1f);
  // The first item keeps its own 0.1, about 200 of 2000 draws. The last gets its 0.1 plus the 0.8
  // that no item covers, about 1800. The values are not scaled up to 1 as weights are, which would
  // give 1000 each.
  counts = Histogram(std::vector<const Chance*>{&small, &other}, 2000, draw);
  EXPECT_NEAR(counts[0], 200, 60);
  EXPECT_NEAR(counts[1], 1800, 60);
  EXPECT_EQ(Probability::Get(std::vector<const Chance*>{}), nullptr);
}

TEST_F(RandomUtilitiesTest, ShuffleKeepsTheElementsAndMovesThemUniformly) {
  std::vector<int> one{9};
  CollectionUtils::Shuffle(one);
  EXPECT_EQ(one, std::vector<int>{9});
  std::vector<int> none;
  // Neither a single element nor an empty list leaves anything to swap, and the empty call passes
  // simply by returning.
  CollectionUtils::Shuffle(none);

  // Where element 0 ends up over many shuffles of four: each place about a quarter of the time.
  std::vector<int> places(4);
  for (int i = 0; i < 4000; ++i) {
    std::vector<int> v{0, 1, 2, 3};
    CollectionUtils::Shuffle(v);
    std::vector<int> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    // Comparing a sorted copy catches lost or doubled elements. It also stops the test before the
    // lookup below could miss 0 and index past the end of places.
    ASSERT_EQ(sorted, (std::vector<int>{0, 1, 2, 3}));
    places[static_cast<size_t>(std::find(v.begin(), v.end(), 0) - v.begin())]++;
  }
  for (int n : places) EXPECT_NEAR(n, 1000, 120);
}

TEST(TimeUtilityTest, FrameTimeIsCountedInSixtiethsOfASecond) {
  EXPECT_FLOAT_EQ(TimeUtility::GetFramerateDeltaTime(1.0f / 60.0f), 1.0f);
  // 0.05 seconds times 60 is 3 frames. The comparison allows for rounding, as neither 0.05 nor
  // 1/60 is exact in a float.
  EXPECT_FLOAT_EQ(TimeUtility::GetFramerateDeltaTime(0.05f), 3.0f);
}

}  // namespace
}  // namespace ToolkitTest
