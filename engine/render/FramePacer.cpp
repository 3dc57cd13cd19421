#include "engine/render/FramePacer.h"

#include <algorithm>

namespace Engine {

void FramePacer::SetVsync(bool requested, bool accepted) {
  m_VsyncRequested = requested;
  m_VsyncAccepted = accepted;
  m_VsyncIgnored = false;
  ResetSamples();
}

void FramePacer::SetFrameCap(int cap) {
  m_FrameCap = cap < kCapDisplay ? kCapDisplay : cap;
  ResetSamples();
}

void FramePacer::SetDisplayRate(int hz) { m_DisplayRate = hz; }

int FramePacer::Cap(int targetFrameRate) const {
  if (m_FrameCap > 0) return m_FrameCap;
  if (m_FrameCap == kCapOff) return targetFrameRate > 0 ? targetFrameRate : 0;
  return vsyncInForce() ? 0 : displayRate();
}

bool FramePacer::OnSwap(double seconds) {
  // Only the display cap depends on the judgement, and only uncapped swaps show the display's pace.
  if (m_FrameCap != kCapDisplay || !vsyncInForce()) return false;
  m_Samples[m_NextSample] = seconds;
  m_NextSample = (m_NextSample + 1) % kSamples;
  m_SampleCount = std::min(m_SampleCount + 1, kSamples);
  if (m_SampleCount < kSamples) return false;
  // The median: a few slow frames (a load, a shader compile) neither hide nor fake a runaway.
  std::array<double, kSamples> sorted = m_Samples;
  std::nth_element(sorted.begin(), sorted.begin() + kSamples / 2, sorted.end());
  const double period = 1.0 / displayRate();
  if (sorted[kSamples / 2] >= 0.5 * period) return false;
  m_VsyncIgnored = true;
  return true;
}

}  // namespace Engine
