#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace Engine {
namespace {
Vector2 g_ScreenSize{1920, 1080};
}

RectTransform* UIBehaviour::rectTransform() const {
  if (!m_Rect && gameObject()) m_Rect = gameObject()->GetComponent<RectTransform>();
  return m_Rect.Get();
}

void UIBehaviour::Awake() { m_Rect = RectTransform::Of(gameObject()); }

Vector2 Canvas::screenSize() { return g_ScreenSize; }
void Canvas::SetScreenSize(Vector2 pixels) { g_ScreenSize = glm::max(pixels, Vector2(1)); }

float Canvas::scaleFactor() const {
  if (m_RenderMode == RenderMode::WorldSpace) return 1;
  if (m_ScaleMode == ScaleMode::ConstantPixelSize) return m_ScaleFactor > 1e-4f ? m_ScaleFactor : 1e-4f;
  const Vector2 screen = screenSize();
  const Vector2 ref = glm::max(m_ReferenceResolution, Vector2(1));
  const float logWidth = std::log2(screen.x / ref.x);
  const float logHeight = std::log2(screen.y / ref.y);
  return std::exp2(logWidth + (logHeight - logWidth) * Mathf::Clamp01(m_MatchWidthOrHeight));
}

Vector2 Canvas::canvasSize() const { return screenSize() / scaleFactor(); }

bool Canvas::isRootCanvas() const {
  for (SceneObject* p = gameObject() ? gameObject()->Parent() : nullptr; p; p = p->Parent())
    if (p->GetComponent<Canvas>()) return false;
  return true;
}

bool Canvas::coversScreen() const { return m_RenderMode == RenderMode::ScreenSpaceOverlay && isRootCanvas(); }

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  for (SceneObject* p = gameObject() ? gameObject()->Parent() : nullptr; p; p = p->Parent())
    if (Canvas* c = p->GetComponent<Canvas>()) root = c;
  return root;
}

void Canvas::Awake() { UIBehaviour::Awake(); }
void Canvas::OnEnable() { UiSystem::Register(this); }
void Canvas::OnDisable() { UiSystem::Unregister(this); }

CanvasGroup::Effect CanvasGroup::On(const SceneObject* object) {
  Effect e;
  for (const SceneObject* o = object; o; o = o->Parent()) {
    const CanvasGroup* g = o->GetComponent<CanvasGroup>();
    if (!g || !g->enabled()) continue;
    e.alpha *= Mathf::Clamp01(g->m_Alpha);
    e.interactable = e.interactable && g->m_Interactable;
    e.blocksRaycasts = e.blocksRaycasts && g->m_BlocksRaycasts;
    if (g->m_IgnoreParentGroups) break;
  }
  return e;
}

}  // namespace Engine
