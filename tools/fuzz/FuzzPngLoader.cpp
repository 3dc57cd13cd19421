// Fuzz target: an image file's bytes through the texture decoder (header check, size limits, decode).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (Engine::Log::SetConsoleEnabled(false), true);
  (void)quiet;
  auto texture = Engine::Texture2D::DecodePng(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.png");
  if (texture) {
    // The corners a sampler would read first.
    volatile float a = texture->GetPixel(0, 0).a + texture->GetPixel(texture->width() - 1, texture->height() - 1).a;
    (void)a;
  }
  return 0;
}
