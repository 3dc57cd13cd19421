#pragma once
// What the renderer's frames cost, kept as running totals: the renderer's own CPU work (walking the
// registered renderers, culling and sorting; issuing the draw calls) apart from the driver's (waiting for
// the GPU to finish and the buffer swap). `lift --frame-stats` prints Summary() at exit.
#include <cstdint>
#include <string>

namespace Engine {

struct FrameStats {
  int frames = 0;
  /// Building the draw lists: registry walk, culling, collecting and sorting. [Units: seconds]
  double gatherSeconds = 0;
  /// Issuing GL calls for every view, the shadow pass and the overlays. [Units: seconds]
  double submitSeconds = 0;
  /// glFinish (only with measuring on) and the swap. [Units: seconds]
  double driverSeconds = 0;
  /// Slowest frame of the renderer's own work (gather + submit). [Units: seconds]
  double worstCpuSeconds = 0;
  int64_t drawCalls = 0;
  int64_t shadowDrawCalls = 0;
  int64_t triangles = 0;
  int64_t renderersCulled = 0;
  int64_t renderersDrawn = 0;

  /// Several lines: per-frame averages of every counter and the worst frame.
  std::string Summary() const;
};

}  // namespace Engine
