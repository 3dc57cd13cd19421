#pragma once
// Lighting: the directional Light (the sun of a floor: its colour, strength and direction from its
// transform, with a shadow map), the ambient light that lights every surface evenly, and SceneLighting,
// a component a scene carries to set the ambient light and shadow range when it loads.
//
// The renderer lights with the first enabled directional light (in the order lights were enabled);
// other lights do not light anything yet.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class Light : public Component {
  ENGINE_TYPE(Light)
 public:
  enum class LightType : uint8_t { Directional };
  enum class LightShadows : uint8_t { None, Hard, Soft };

  LightType m_Type = LightType::Directional;
  Color m_Color = Color::White();
  /// [Limit: >= 0]
  float m_Intensity = 1;
  /// Hard: one depth comparison per pixel; Soft: 2 x 2 comparisons blended (PCF).
  LightShadows m_Shadows = LightShadows::Soft;
  /// How dark shadows are. [Limit: 0..1]
  float m_ShadowStrength = 0.8f;
  /// Depth offset against shadow acne. [Units: shadow-map texels]
  float m_ShadowBias = 1.5f;
  /// Bit n set: objects on layer n cast shadows from this light.
  int m_CullingMask = -1;

  LightType type() const { return m_Type; }
  const Color& color() const { return m_Color; }
  void SetColor(const Color& c) { m_Color = c; }
  float intensity() const { return m_Intensity; }
  void SetIntensity(float v) { m_Intensity = std::max(0.0f, v); }
  LightShadows shadows() const { return m_Shadows; }
  void SetShadows(LightShadows s) { m_Shadows = s; }
  float shadowStrength() const { return m_ShadowStrength; }
  void SetShadowStrength(float v) { m_ShadowStrength = Mathf::Clamp01(v); }
  int cullingMask() const { return m_CullingMask; }
  void SetCullingMask(int m) { m_CullingMask = m; }
  /// Where the light shines: the transform's forward.
  Vector3 direction() const;

  /// Enabled lights on active objects, in the order they were enabled.
  static const std::vector<Light*>& all();
  /// The light the renderer uses: the first enabled directional light, or null.
  static Light* sun();

  ~Light() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Unlist();
  int m_ListIndex = -1;
};

/// Values for the whole render, set by code or by a scene's SceneLighting.
class RenderSettings {
 public:
  RenderSettings() = delete;
  static const Color& ambientLight();
  static void SetAmbientLight(const Color& c);
  /// Shadows are drawn up to this far from the camera. [Units: world units] [Limit: > 0]
  static float shadowDistance();
  static void SetShadowDistance(float d);
  /// Side of the shadow map. [Units: texels] [Limit: 256..4096]
  static int shadowMapSize();
  static void SetShadowMapSize(int texels);
  /// Back to the start values (tests).
  static void Reset();
};

/// Put on an object of a scene: sets RenderSettings from its fields when it is enabled.
class SceneLighting : public Component {
  ENGINE_TYPE(SceneLighting)
 public:
  Color m_AmbientLight{0.35f, 0.37f, 0.42f, 1};
  float m_ShadowDistance = 40;

  void OnEnable() override;
};

}  // namespace Engine
