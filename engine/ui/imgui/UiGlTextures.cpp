#include "engine/ui/imgui/UiGlTextures.h"

#include <cstdint>
#include <vector>

#include <SDL2/SDL_video.h>

#include "engine/render/GlApi.h"
#include "engine/render/Texture2D.h"

namespace Engine {
namespace {

void Upload(unsigned id, const Texture2D& t) {
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const std::vector<uint8_t>* pixels = &t.pixels();
  std::vector<uint8_t> rgba;
  if (t.format() == Texture2D::Format::Alpha8) {
    // A single-channel picture draws as white with that coverage (GLES has no swizzle to do it).
    rgba.resize(t.pixels().size() * 4);
    for (size_t i = 0; i < t.pixels().size(); ++i) {
      rgba[4 * i] = rgba[4 * i + 1] = rgba[4 * i + 2] = 255;
      rgba[4 * i + 3] = t.pixels()[i];
    }
    pixels = &rgba;
  }
  // Rows are stored bottom first: texture coordinate v runs up the picture, as the sprites' uv rects do.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels->data());
  const bool point = t.filterMode() == Texture2D::FilterMode::Point;
  const bool mips = t.filterMode() == Texture2D::FilterMode::Trilinear;
  if (mips) glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
  // UI pictures never repeat: clamped edges do not bleed the far side in.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

}  // namespace

// Without a current context the textures went with it; deleting them then would reach no context.
UiGlTextures::~UiGlTextures() { Clear(SDL_GL_GetCurrentContext() != nullptr); }

ImTextureID UiGlTextures::TextureOf(const std::shared_ptr<Texture2D>& texture) {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return nullptr;
  Entry& e = m_Entries[texture.get()];
  if (e.id && e.texture.lock() != texture) {
    // Another picture once lived at this address.
    glDeleteTextures(1, &e.id);
    e = Entry{};
  }
  if (!e.id) {
    glGenTextures(1, &e.id);
    e.texture = texture;
  }
  if (e.version != texture->version()) {
    Upload(e.id, *texture);
    e.version = texture->version();
  }
  return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(e.id));
}

void UiGlTextures::Sweep() {
  for (auto it = m_Entries.begin(); it != m_Entries.end();) {
    if (it->second.texture.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = m_Entries.erase(it);
    } else {
      ++it;
    }
  }
}

void UiGlTextures::Clear(bool contextAlive) {
  if (contextAlive)
    for (auto& [tex, e] : m_Entries) glDeleteTextures(1, &e.id);
  m_Entries.clear();
}

}  // namespace Engine
