#pragma once
// An offscreen target a camera can draw into (Camera::m_TargetTexture): colour plus a depth buffer.
// As a data asset: {"$type": "RenderTexture", "m_Width": 512, "m_Height": 512}.
#include <algorithm>

#include "engine/data/Asset.h"
#include "engine/render/GpuResource.h"

namespace Engine {

class RenderTexture : public DataAsset {
  ENGINE_TYPE(RenderTexture)
 public:
  static constexpr int kMaxSize = 4096;
  /// [Limit: 1..kMaxSize] [Units: pixels]
  int m_Width = 256;
  int m_Height = 256;

  RenderTexture() = default;
  RenderTexture(int width, int height) : m_Width(width), m_Height(height) {}

  int width() const { return std::clamp(m_Width, 1, kMaxSize); }
  int height() const { return std::clamp(m_Height, 1, kMaxSize); }
  void SetSize(int width, int height) {
    m_Width = width;
    m_Height = height;
    ++m_Version;
  }
  uint64_t version() const { return m_Version; }
  Detail::GpuSlot& gpu() const { return m_Gpu; }
  /// The GL colour texture the renderer made for this target (0 until it was first drawn into, and
  /// always headless): the UI shows a camera's live picture through it.
  unsigned nativeColorTexture() const { return m_NativeColor; }
  void SetNativeColorTexture(unsigned id) const { m_NativeColor = id; }

 private:
  mutable unsigned m_NativeColor = 0;
  uint64_t m_Version = 1;
  mutable Detail::GpuSlot m_Gpu;
};

}  // namespace Engine
