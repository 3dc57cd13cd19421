#pragma once
// Pictures of the screen. Capture asks the renderer for the next frame it shows: after every camera and
// overlay has drawn, and before the buffers swap, it reads the screen back (glReadPixels), turns it
// top side up and writes a PNG (stb_image_write).
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class Screenshot {
 public:
  Screenshot() = delete;
  /// Queues a capture of the next rendered frame into `path`. False (logged) when no renderer runs
  /// (headless). The file is written during that frame's render; lastResult() then says how it went.
  static bool Capture(const std::string& path);
  /// Writes RGBA pixels (rows bottom first, as GL reads them) as a PNG, top row first. False (logged)
  /// when the file cannot be written.
  static bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaBottomUp);

  enum class Result : uint8_t { None, Pending, Written, Failed };
  static Result lastResult();

 private:
  friend class ForwardRenderer;
  static void SetResult(Result r);
};

}  // namespace Engine
