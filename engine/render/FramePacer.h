#pragma once
// How many frames a second the window lets through. The player's frame cap is one of:
//   kCapDisplay (the default): no cap while vsync is in force (the display paces the swaps), else the
//                              display's refresh rate (60 when it is unknown);
//   kCapOff:                   no cap of the player's (Application::targetFrameRate still applies);
//   30..300:                   that many frames a second.
// Whether vsync is in force is not taken on the driver's word: a virtual display (Xvfb) accepts a swap
// interval and then swaps at once. The pacer watches the intervals between swaps while nothing else
// paces them; when they keep coming faster than half the display's period, vsync is not in force.
// No SDL or GL here: the window feeds it the times, so the rules are tested headless.
#include <array>
#include <cstddef>

namespace Engine {

class FramePacer {
 public:
  static constexpr int kCapDisplay = -1;
  static constexpr int kCapOff = 0;
  /// Refresh rate assumed when the display does not say. [Units: frames per second]
  static constexpr int kUnknownDisplayRate = 60;
  /// Swaps looked at before vsync is judged.
  static constexpr size_t kSamples = 15;

  /// Vsync asked for, and whether the driver accepted the swap interval. Starts a new judgement.
  void SetVsync(bool requested, bool accepted);
  /// kCapDisplay, kCapOff or frames per second (values below kCapDisplay count as kCapDisplay).
  void SetFrameCap(int cap);
  int frameCap() const { return m_FrameCap; }
  /// The display's refresh rate; 0 or less when unknown. [Units: frames per second]
  void SetDisplayRate(int hz);
  int displayRate() const { return m_DisplayRate > 0 ? m_DisplayRate : kUnknownDisplayRate; }

  /// Vsync asked for, accepted, and not seen to be ignored.
  bool vsyncInForce() const { return m_VsyncRequested && m_VsyncAccepted && !m_VsyncIgnored; }

  /// Frames per second to hold the next frame to; 0 for none. `targetFrameRate` is the application's
  /// (-1 or 0: none), used when the player's cap is off.
  int Cap(int targetFrameRate) const;

  /// One swap, `seconds` after the previous one ended (before any wait of the cap). Returns true when
  /// this swap showed that vsync is not in force after all (once per judgement).
  bool OnSwap(double seconds);

 private:
  void ResetSamples() { m_SampleCount = 0; m_NextSample = 0; }

  bool m_VsyncRequested = false;
  bool m_VsyncAccepted = false;
  bool m_VsyncIgnored = false;
  int m_FrameCap = kCapDisplay;
  int m_DisplayRate = 0;
  std::array<double, kSamples> m_Samples{};
  size_t m_SampleCount = 0;
  size_t m_NextSample = 0;
};

}  // namespace Engine
