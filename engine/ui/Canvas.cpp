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
  const ScaleKey key{screenSize(), m_ReferenceResolution, m_MatchWidthOrHeight, m_ScaleFactor, m_RenderMode,
                     m_ScaleMode};
  if (m_ScaleKept && key == m_ScaleKey) return m_ScaleFactorKept;
  m_ScaleKey = key;
  m_ScaleFactorKept = ComputeScaleFactor();
  m_ScaleKept = true;
  return m_ScaleFactorKept;
}

float Canvas::ComputeScaleFactor() const {
  if (m_RenderMode == RenderMode::WorldSpace) return 1;
  if (m_ScaleMode == ScaleMode::ConstantPixelSize) return m_ScaleFactor > 1e-4f ? m_ScaleFactor : 1e-4f;
  const Vector2 screen = screenSize();
  const Vector2 ref = glm::max(m_ReferenceResolution, Vector2(1));
  const float logWidth = std::log2(screen.x / ref.x);
  const float logHeight = std::log2(screen.y / ref.y);
  return std::exp2(logWidth + (logHeight - logWidth) * Mathf::Clamp01(m_MatchWidthOrHeight));
}

Vector2 Canvas::canvasSize() const { return screenSize() / scaleFactor(); }

// Adding a component appends to its object's list and destroying one erases it, so an object whose list
// has the same length and the same last entry holds the same components; the chain of parents must be
// the same objects too. A canvas found above that has since been asked to be destroyed no longer counts.
bool Canvas::RootAnswerHolds() const {
  const SceneObject* self = gameObject();
  if (!m_RootKept || self != m_RootMarksOf) return false;
  size_t i = 0;
  for (const SceneObject* p = self ? self->Parent() : nullptr; p && i < m_RootMarks.size(); p = p->Parent(), ++i) {
    const AncestorMark& m = m_RootMarks[i];
    const auto& list = p->components();
    if (p != m.object || list.size() != m.componentCount ||
        (list.empty() ? nullptr : list.back().get()) != m.lastComponent)
      return false;
    if (i + 1 == m_RootMarks.size()) {
      // The walk stopped here: at the nearest canvas, or at the top.
      if (!m_FoundAbove) return p->Parent() == nullptr;
      const Canvas* above = m_CanvasAbove.Get();
      return above && !above->IsDestroyRequested();
    }
  }
  return false;  // the chain of parents is shorter than it was
}

bool Canvas::isRootCanvas() const {
  const SceneObject* self = gameObject();
  if (!self || !self->Parent()) return true;
  if (RootAnswerHolds()) return !m_FoundAbove;
  m_RootMarks.clear();
  m_CanvasAbove = nullptr;
  m_FoundAbove = false;
  for (SceneObject* p = self->Parent(); p; p = p->Parent()) {
    const auto& list = p->components();
    m_RootMarks.push_back({p, list.size(), list.empty() ? nullptr : list.back().get()});
    if (Canvas* c = p->GetComponent<Canvas>()) {
      m_CanvasAbove = c;
      m_FoundAbove = true;
      break;
    }
  }
  m_RootMarksOf = self;
  m_RootKept = true;
  return !m_FoundAbove;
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
