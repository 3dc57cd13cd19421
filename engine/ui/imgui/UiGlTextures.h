#pragma once
// OpenGL copies of the UI's pictures for ImGui to draw with: made on first use, made again when the
// picture changes (Texture2D::version), deleted once nothing holds the picture. Needs the window's GL
// context current whenever it is called.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/ui/imgui/ImGuiUi.h"

namespace Engine {

class UiGlTextures final : public UiTextureSource {
 public:
  UiGlTextures() = default;
  ~UiGlTextures() override;
  UiGlTextures(const UiGlTextures&) = delete;
  UiGlTextures& operator=(const UiGlTextures&) = delete;

  ImTextureID TextureOf(const std::shared_ptr<Texture2D>& texture) override;
  /// Deletes the copies of pictures that are gone.
  void Sweep();
  /// Deletes every copy (`contextAlive` false: the context is gone and took them with it).
  void Clear(bool contextAlive = true);
  size_t count() const { return m_Entries.size(); }

 private:
  struct Entry {
    std::weak_ptr<Texture2D> texture;
    unsigned id = 0;
    uint64_t version = 0;
  };
  std::unordered_map<const Texture2D*, Entry> m_Entries;
};

}  // namespace Engine
