// The frame cap: the display's rate whenever vsync is not in force (refused, off, or accepted and then
// ignored as on a virtual display), no cap while vsync paces the swaps, and the player's own choices.
#include <gtest/gtest.h>

#include "engine/render/FramePacer.h"

namespace Engine {
namespace {

constexpr double kSixtyHz = 1.0 / 60;

/// Feeds `count` swaps `seconds` apart; returns how many of them reported vsync as ignored.
int Swaps(FramePacer& pacer, size_t count, double seconds) {
  int reports = 0;
  for (size_t i = 0; i < count; ++i) reports += pacer.OnSwap(seconds);
  return reports;
}

TEST(FramePacerTest, TheDefaultCapFollowsWhetherVsyncIsInForce) {
  struct Case {
    const char* name;
    bool requested, accepted;
    int displayRate;
    int expectedCap;
  };
  const Case cases[] = {
      {"vsync off, 144 Hz display", false, false, 144, 144},
      {"vsync refused, display rate unknown", true, false, 0, 60},
      {"vsync accepted and pacing", true, true, 75, 0},
  };
  for (const Case& c : cases) {
    FramePacer pacer;
    pacer.SetDisplayRate(c.displayRate);
    pacer.SetVsync(c.requested, c.accepted);
    EXPECT_EQ(pacer.frameCap(), FramePacer::kCapDisplay) << c.name << ": the default";
    EXPECT_EQ(pacer.Cap(-1), c.expectedCap) << c.name;
    EXPECT_EQ(pacer.vsyncInForce(), c.requested && c.accepted) << c.name;
  }
}

TEST(FramePacerTest, AcceptedVsyncThatDoesNotPaceTheSwapsIsCappedAtTheDisplayRate) {
  FramePacer pacer;
  pacer.SetDisplayRate(0);
  pacer.SetVsync(true, true);
  // A virtual display: the swaps come back at once (about 920 frames a second).
  EXPECT_EQ(Swaps(pacer, FramePacer::kSamples - 1, 0.0011), 0) << "not judged before enough swaps";
  EXPECT_EQ(pacer.Cap(-1), 0);
  EXPECT_EQ(Swaps(pacer, 1, 0.0011), 1) << "reported once";
  EXPECT_FALSE(pacer.vsyncInForce());
  EXPECT_EQ(pacer.Cap(-1), 60);
  EXPECT_EQ(Swaps(pacer, 50, 0.0011), 0) << "not reported again";

  // Turning vsync on again judges afresh.
  pacer.SetVsync(true, true);
  EXPECT_TRUE(pacer.vsyncInForce());
  EXPECT_EQ(pacer.Cap(-1), 0);
}

TEST(FramePacerTest, SwapsAtTheDisplaysPaceAndAFewHitchesKeepVsyncInForce) {
  FramePacer pacer;
  pacer.SetDisplayRate(60);
  pacer.SetVsync(true, true);
  EXPECT_EQ(Swaps(pacer, 40, kSixtyHz), 0);
  // Slow frames (a load) and a few fast ones (a late frame caught up) do not change the judgement.
  EXPECT_EQ(Swaps(pacer, 3, 0.25), 0);
  EXPECT_EQ(Swaps(pacer, 5, 0.001), 0);
  EXPECT_EQ(Swaps(pacer, 20, kSixtyHz), 0);
  EXPECT_TRUE(pacer.vsyncInForce());
  EXPECT_EQ(pacer.Cap(-1), 0);
  // Frames that take longer than a period are not a runaway either.
  EXPECT_EQ(Swaps(pacer, 30, 0.05), 0);
  EXPECT_TRUE(pacer.vsyncInForce());
}

TEST(FramePacerTest, ThePlayersOwnCapAndOffStayChoices) {
  FramePacer pacer;
  pacer.SetDisplayRate(60);
  pacer.SetVsync(false, false);
  pacer.SetFrameCap(144);
  EXPECT_EQ(pacer.Cap(-1), 144);
  EXPECT_EQ(pacer.Cap(30), 144) << "the player's number wins over the application's target";
  pacer.SetFrameCap(FramePacer::kCapOff);
  EXPECT_EQ(pacer.Cap(-1), 0) << "Off: as fast as frames come";
  EXPECT_EQ(pacer.Cap(120), 120) << "Off leaves the application's target";
  EXPECT_EQ(Swaps(pacer, 40, 0.001), 0) << "nothing to judge while the player chose";
  pacer.SetFrameCap(-7);
  EXPECT_EQ(pacer.frameCap(), FramePacer::kCapDisplay);
  EXPECT_EQ(pacer.Cap(-1), 60);
}

}  // namespace
}  // namespace Engine
