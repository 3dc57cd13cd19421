/*
 * Keeps the enabled lights in one list and the render-wide settings in one object, both static and
 * made on first use. Lights join the list on enable and leave it on disable or destruction, and
 * the sun is searched for in that list. SceneLighting writes its values into the settings when
 * enabled.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"

namespace Engine {
namespace {

std::vector<Light*>& Lights() {
  static std::vector<Light*> list;
  return list;
}

struct Settings {
  Color ambient{0.35f, 0.37f, 0.42f, 1};
  float shadowDistance = 40;
  int shadowMapSize = 2048;
};

Settings& RS() {
  static Settings s;
  return s;
}

}  // namespace

Vector3 Light::direction() const { return transform()->forward(); }

const std::vector<Light*>& Light::all() { return Lights(); }

Light* Light::sun() {
  for (Light* l : Lights())
    if (l->m_Type == LightType::Directional) return l;
  return nullptr;
}

Light::~Light() { Unlist(); }

void Light::OnEnable() {
  if (m_ListIndex >= 0) return;
  m_ListIndex = static_cast<int>(Lights().size());
  Lights().push_back(this);
}

void Light::OnDisable() { Unlist(); }

// Does nothing at index -1, so the destructor may run it after OnDisable.
void Light::Unlist() {
  if (m_ListIndex < 0) return;
  auto& list = Lights();
  list.erase(list.begin() + m_ListIndex);
  // Erasing keeps the enable order for sun(), so later lights shift down: with four lights,
  // removing index 1 turns 2 and 3 into 1 and 2.
  for (size_t i = m_ListIndex; i < list.size(); ++i) list[i]->m_ListIndex = static_cast<int>(i);
  m_ListIndex = -1;
}

const Color& RenderSettings::ambientLight() { return RS().ambient; }
void RenderSettings::SetAmbientLight(const Color& c) { RS().ambient = c; }
float RenderSettings::shadowDistance() { return RS().shadowDistance; }
// Zero, negatives and NaN leave the current distance in place.
void RenderSettings::SetShadowDistance(float d) { RS().shadowDistance = d > 0 ? d : RS().shadowDistance; }
int RenderSettings::shadowMapSize() { return RS().shadowMapSize; }
void RenderSettings::SetShadowMapSize(int texels) { RS().shadowMapSize = std::clamp(texels, 256, 4096); }
void RenderSettings::Reset() { RS() = Settings{}; }

void SceneLighting::OnEnable() {
  RenderSettings::SetAmbientLight(m_AmbientLight);
  RenderSettings::SetShadowDistance(m_ShadowDistance);
}

}  // namespace Engine
