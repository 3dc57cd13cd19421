/*
 * Builds independent copies of a material and supplies the default one, created once and shared by
 * its users.
 */
#include "engine/render/Material.h"

#include "engine/render/Texture2D.h"

namespace Engine {

// The base starts fresh instead of being copied, so a new field must be added to this list or
// copies lose its value.
Material::Material(const Material& source)
    : DataAsset(),
      m_Color(source.m_Color),
      m_MainTexture(source.m_MainTexture),
      m_MainTextureOffset(source.m_MainTextureOffset),
      m_MainTextureScale(source.m_MainTextureScale),
      m_RenderMode(source.m_RenderMode),
      m_AlphaCutoff(source.m_AlphaCutoff),
      m_Lit(source.m_Lit),
      m_DoubleSided(source.m_DoubleSided) {
  SetName(source.name());
}

std::shared_ptr<Material> Material::Clone() const {
  auto copy = std::make_shared<Material>(*this);
  copy->SetName(name() + " (Instance)");
  return copy;
}

const std::shared_ptr<Material>& Material::defaultMaterial() {
  static const std::shared_ptr<Material> m = [] {
    auto d = std::make_shared<Material>();
    d->SetName("Default-Material");
    return d;
  }();
  return m;
}

}  // namespace Engine
