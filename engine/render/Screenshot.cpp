/*
 * Hands screenshot requests to the running ForwardRenderer and encodes finished pixels as PNG.
 * Capture only queues: the result stays Pending until the renderer reports through SetResult, and
 * a new request overwrites the previous result.
 */
#include "engine/render/Screenshot.h"

#include <fstream>

#include <stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/render/ForwardRenderer.h"

namespace Engine {
namespace {
Screenshot::Result g_Result = Screenshot::Result::None;
}

Screenshot::Result Screenshot::lastResult() { return g_Result; }
void Screenshot::SetResult(Result r) { g_Result = r; }

bool Screenshot::Capture(const std::string& path) {
  ForwardRenderer* r = ForwardRenderer::current();
  if (!r) {
    Log::Error("Screenshot '{}': nothing is rendered (no window)", path);
    g_Result = Result::Failed;
    return false;
  }
  r->RequestScreenshot(path);
  g_Result = Result::Pending;
  return true;
}

bool Screenshot::WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaBottomUp) {
  const size_t stride = static_cast<size_t>(width) * 4;
  // Four bytes per pixel with no row padding: 4 x 2 pixels need exactly 32 bytes. A mismatch would
  // make the encoder read past the buffer.
  if (width <= 0 || height <= 0 || rgbaBottomUp.size() != stride * height) {
    Log::Error("Screenshot '{}': {} bytes of pixels do not make {} x {}", path, rgbaBottomUp.size(), width, height);
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    Log::Error("Screenshot '{}': the file cannot be created", path);
    return false;
  }
  auto write = [](void* ctx, void* data, int size) {
    static_cast<std::ofstream*>(ctx)->write(static_cast<const char*>(data), size);
  };
  // GL reads rows bottom first; PNG wants the top row first: let the writer flip as it goes.
  stbi_flip_vertically_on_write(1);
  int ok = stbi_write_png_to_func(write, &out, width, height, 4, rgbaBottomUp.data(), static_cast<int>(stride));
  // The flip flag is global to stb_image_write, so it is put back for other users.
  stbi_flip_vertically_on_write(0);
  // Closing flushes the stream, so a failed final write shows up in the test below.
  out.close();
  if (!ok || !out) {
    Log::Error("Screenshot '{}': the PNG could not be written", path);
    return false;
  }
  return true;
}

}  // namespace Engine
