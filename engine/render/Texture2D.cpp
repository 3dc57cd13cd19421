#include "engine/render/Texture2D.h"

#include <cstring>

#include <stb_image.h>

#include "engine/core/Log.h"
#include "engine/data/AssetIO.h"

namespace Engine {
namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

}  // namespace

Texture2D::Texture2D(int width, int height, Format format)
    : m_Width(std::clamp(width, 1, kMaxSize)), m_Height(std::clamp(height, 1, kMaxSize)), m_Format(format) {
  // Widening to size_t before multiplying keeps the product out of int range limits. The clamped
  // members are used, not the arguments, so a requested width of 0 still gets one column.
  m_Pixels.assign(static_cast<size_t>(m_Width) * m_Height * bytesPerPixel(), 0);
}

std::shared_ptr<Texture2D> Texture2D::LoadPng(const std::string& file) {
  std::string bytes;
  if (!AssetIO::ReadFile(file, bytes)) {
    Log::Error("{}: the picture cannot be read", file);
    return nullptr;
  }
  return DecodePng(bytes, file);
}

std::shared_ptr<Texture2D> Texture2D::DecodePng(std::string_view bytes, const std::string& where) {
  // stb_image decodes many formats and is not hardened: only PNG is let through, and its size is
  // read from the header before a single pixel is decoded.
  if (bytes.size() < sizeof kPngSignature || std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) != 0) {
    Log::Error("{}: not a PNG file", where);
    return nullptr;
  }
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
    Log::Error("{}: the file is too large", where);
    return nullptr;
  }
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, length, &w, &h, &channels)) {
    Log::Error("{}: damaged PNG header ({})", where, stbi_failure_reason());
    return nullptr;
  }
  if (w <= 0 || h <= 0 || w > kMaxSize || h > kMaxSize) {
    Log::Error("{}: {} x {} pixels is outside 1..{} on a side", where, w, h, kMaxSize);
    return nullptr;
  }
  // Row 0 at the bottom, as the GPU samples it. The flip is stb_image's global setting: it is put
  // back at once, or every later load in the process (a test reading a screenshot) comes out upside down.
  stbi_set_flip_vertically_on_load(1);
  stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
  stbi_set_flip_vertically_on_load(0);
  if (!pixels) {
    Log::Error("{}: the PNG cannot be decoded ({})", where, stbi_failure_reason());
    return nullptr;
  }
  auto tex = std::make_shared<Texture2D>();
  tex->m_Width = w;
  tex->m_Height = h;
  tex->m_Format = Format::RGBA32;
  tex->m_Pixels.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return tex;
}

// A single white texel multiplies to nothing but the tint, so untextured draws can share it.
const std::shared_ptr<Texture2D>& Texture2D::whiteTexture() {
  static const std::shared_ptr<Texture2D> white = [] {
    auto t = std::make_shared<Texture2D>(1, 1);
    t->SetPixel(0, 0, Color::White());
    t->SetName("White");
    return t;
  }();
  return white;
}

void Texture2D::SetPixelData(std::vector<uint8_t> data) {
  const size_t expected = static_cast<size_t>(m_Width) * m_Height * bytesPerPixel();
  // A wrong size is refused whole, leaving the old pixels and version in place. A 4 x 2 RGBA32
  // texture needs exactly 32 bytes.
  if (data.size() != expected) {
    Log::Error("Texture2D '{}': {} bytes of pixels given, {} x {} needs {}", name(), data.size(), m_Width, m_Height,
               expected);
    return;
  }
  m_Pixels = std::move(data);
  ++m_Version;
}

Color Texture2D::GetPixel(int x, int y) const {
  if (m_Pixels.empty()) return Color::Clear();
  // Reads outside the picture return the nearest edge pixel, whereas SetPixel ignores such
  // positions.
  x = std::clamp(x, 0, m_Width - 1);
  y = std::clamp(y, 0, m_Height - 1);
  // In a 4-wide RGBA32 texture, x = 2, y = 1 starts at byte (4 + 2) x 4 = 24.
  const size_t i = (static_cast<size_t>(y) * m_Width + x) * bytesPerPixel();
  // An alpha-only texel reads as white, so it carries coverage and no colour.
  if (m_Format == Format::Alpha8) return {1, 1, 1, m_Pixels[i] / 255.0f};
  return {m_Pixels[i] / 255.0f, m_Pixels[i + 1] / 255.0f, m_Pixels[i + 2] / 255.0f, m_Pixels[i + 3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return;
  const size_t i = (static_cast<size_t>(y) * m_Width + x) * bytesPerPixel();
  // The colour channels are dropped here, as this format stores one byte per pixel.
  if (m_Format == Format::Alpha8) {
    m_Pixels[i] = ToByte(c.a);
    return;
  }
  m_Pixels[i] = ToByte(c.r);
  m_Pixels[i + 1] = ToByte(c.g);
  m_Pixels[i + 2] = ToByte(c.b);
  m_Pixels[i + 3] = ToByte(c.a);
}

}  // namespace Engine
