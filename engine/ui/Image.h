#pragma once
// A picture or a plain coloured rectangle, optionally filled part way (progress bars, timers).
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"

namespace Engine {

class RenderTexture;
class Sprite;

class Image : public Graphic {
  ENGINE_TYPE(Image)
 public:
  enum class Type : uint8_t { Simple, Sliced, Tiled, Filled };
  enum class FillMethod : uint8_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };

  /// Resource path of the picture ("UI/Coin"); empty draws the colour alone.
  std::string m_Sprite;
  Type m_Type = Type::Simple;
  FillMethod m_FillMethod = FillMethod::Radial360;
  /// Which edge or corner the fill starts from (Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top;
  /// Radial360: 0 bottom, 1 right, 2 top, 3 left; Radial180: 0 bottom, 1 left, 2 top, 3 right;
  /// Radial90: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right).
  int m_FillOrigin = 0;
  /// [Limit: 0..1; read through fillAmount(), which clamps]
  float m_FillAmount = 1;
  bool m_FillClockwise = true;
  bool m_PreserveAspect = false;

  /// A picture made at run time (an icon the game rendered), drawn instead of m_Sprite. Not saved.
  std::shared_ptr<Sprite> m_RuntimeSprite;
  /// A camera's live picture (its target texture), drawn instead of either sprite. Not saved.
  std::shared_ptr<RenderTexture> m_RenderTexture;

  const std::string& sprite() const { return m_Sprite; }
  void SetSprite(std::string path) { m_Sprite = std::move(path); }
  const std::shared_ptr<Sprite>& runtimeSprite() const { return m_RuntimeSprite; }
  void SetRuntimeSprite(std::shared_ptr<Sprite> sprite) { m_RuntimeSprite = std::move(sprite); }
  const std::shared_ptr<RenderTexture>& renderTexture() const { return m_RenderTexture; }
  void SetRenderTexture(std::shared_ptr<RenderTexture> texture) { m_RenderTexture = std::move(texture); }
  float fillAmount() const { return Mathf::Clamp01(m_FillAmount); }
  void SetFillAmount(float amount) { m_FillAmount = Mathf::Clamp01(amount); }
  Type type() const { return m_Type; }
  void SetType(Type t) { m_Type = t; }
  FillMethod fillMethod() const { return m_FillMethod; }
  void SetFillMethod(FillMethod m) { m_FillMethod = m; }
};

}  // namespace Engine
