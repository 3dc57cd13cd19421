#pragma once
// A picture in memory: RGBA or single-channel (a font atlas) pixels, row 0 at the bottom, with how it
// is filtered and wrapped when drawn. PNG files under assets/Resources load as Texture2D assets
// ("Skins/Worker" finds Skins/Worker.png). Decoding is hardened the way untrusted files need: PNG only,
// size checked before anything is decoded, at most kMaxSize on each side.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/Asset.h"
#include "engine/render/GpuResource.h"

namespace Engine {

class Texture2D : public Asset {
  ENGINE_TYPE(Texture2D)
 public:
  enum class Format : uint8_t { RGBA32, Alpha8 };
  enum class FilterMode : uint8_t { Point, Bilinear, Trilinear };
  enum class WrapMode : uint8_t { Repeat, Clamp };
  /// Largest width or height accepted. [Units: pixels]
  static constexpr int kMaxSize = 4096;

  Texture2D() = default;
  /// A texture of the given size, every pixel transparent black. Sizes are clamped to 1..kMaxSize.
  Texture2D(int width, int height, Format format = Format::RGBA32);

  /// Reads and decodes a PNG through AssetIO (`file` relative to the assets root). Null and logged when
  /// the file is missing, not a PNG, too large or damaged.
  static std::shared_ptr<Texture2D> LoadPng(const std::string& file);
  /// Decodes PNG bytes; `where` names the source in error messages.
  static std::shared_ptr<Texture2D> DecodePng(std::string_view bytes, const std::string& where);
  /// A 1 x 1 white texture (what untextured materials sample).
  static const std::shared_ptr<Texture2D>& whiteTexture();

  int width() const { return m_Width; }
  int height() const { return m_Height; }
  Format format() const { return m_Format; }
  int bytesPerPixel() const { return m_Format == Format::RGBA32 ? 4 : 1; }
  /// Rows bottom to top, tightly packed.
  const std::vector<uint8_t>& pixels() const { return m_Pixels; }
  /// Replaces the pixels (must be width x height x bytesPerPixel bytes; logged and ignored otherwise).
  void SetPixelData(std::vector<uint8_t> data);
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& c);
  /// Marks pixel changes made through SetPixel for upload.
  void Apply() { ++m_Version; }

  FilterMode filterMode() const { return m_FilterMode; }
  void SetFilterMode(FilterMode m) {
    m_FilterMode = m;
    ++m_Version;
  }
  WrapMode wrapMode() const { return m_WrapMode; }
  void SetWrapMode(WrapMode m) {
    m_WrapMode = m;
    ++m_Version;
  }

  /// Increases with every change the GPU copy must follow.
  uint64_t version() const { return m_Version; }
  Detail::GpuSlot& gpu() const { return m_Gpu; }

 private:
  int m_Width = 0, m_Height = 0;
  Format m_Format = Format::RGBA32;
  FilterMode m_FilterMode = FilterMode::Trilinear;
  WrapMode m_WrapMode = WrapMode::Repeat;
  std::vector<uint8_t> m_Pixels;
  uint64_t m_Version = 1;
  mutable Detail::GpuSlot m_Gpu;
};

}  // namespace Engine
