/*
 * Turns the running totals into a per-frame report: times go from seconds to milliseconds, and
 * everything except the frame count and the worst frame is divided by the number of frames.
 */
#include "engine/render/FrameStats.h"

#include <fmt/format.h>

namespace Engine {

std::string FrameStats::Summary() const {
  if (frames == 0) return "Frame stats: no frame was rendered";
  // A double, so that integer counters keep their fraction: 5 draw calls over 2 frames print as
  // 2.5.
  const double n = frames;
  const double cpu = (gatherSeconds + submitSeconds) / n * 1000.0;
  return fmt::format(
      "Frame stats over {} frames (per frame):\n"
      "  renderer CPU   {:8.3f} ms  (gather + cull + sort {:.3f} ms, draw submission {:.3f} ms; worst {:.3f} ms)\n"
      "  driver         {:8.3f} ms  (GPU finish and swap)\n"
      "  draw calls     {:8.1f}     (+ {:.1f} shadow), {:.0f} triangles\n"
      "  renderers      {:8.1f} drawn, {:.1f} culled",
      frames, cpu, gatherSeconds / n * 1000.0, submitSeconds / n * 1000.0, worstCpuSeconds * 1000.0,
      driverSeconds / n * 1000.0, drawCalls / n, shadowDrawCalls / n, triangles / n, renderersDrawn / n,
      renderersCulled / n);
}

}  // namespace Engine
