#include "engine/ui/imgui/UiPointerRouter.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"

namespace Engine {
namespace {

template <typename T>
T* NearestEnabled(const Graphic* hit) {
  for (SceneObject* o = hit ? hit->gameObject() : nullptr; o; o = o->Parent())
    for (const auto& c : o->components())
      if (auto* t = dynamic_cast<T*>(c.get()); t && t->isActiveAndEnabled()) return t;
  return nullptr;
}

void Click(Selectable* s) {
  if (auto* b = dynamic_cast<Button*>(s)) b->Click();
  else if (auto* t = dynamic_cast<Toggle*>(s)) t->Click();
}

// A slider under a held pointer takes the pointer's place along its track (left edge 0, right edge 1).
void DragSlider(Slider* slider, Vector2 position) {
  if (!slider || !slider->IsInteractable()) return;
  const RectTransform* rt = RectTransform::Find(slider->gameObject());
  if (!rt) return;
  Vector3 corners[4];
  rt->GetWorldCorners(corners);
  const float left = corners[0].x, right = corners[2].x;
  if (right - left <= 0) return;
  slider->SetNormalizedValue((position.x - left) / (right - left));
}

// Pixels to ScrollRect::Scroll steps: the content moves by steps x sensitivity canvas units, the other
// way round (a drag up pulls the content up).
Vector2 DragSteps(const ScrollRect& sr, Vector2 pixels) {
  const Canvas* canvas = sr.rectTransform() ? sr.rectTransform()->canvas() : nullptr;
  const float scale = canvas ? canvas->rootCanvas()->scaleFactor() : 1.0f;
  return -pixels / (scale * sr.m_ScrollSensitivity);
}

}  // namespace

Selectable* UiPointerRouter::HandlerOf(const Graphic* hit) { return NearestEnabled<Selectable>(hit); }
ScrollRect* UiPointerRouter::ScrollRectOf(const Graphic* hit) { return NearestEnabled<ScrollRect>(hit); }

void UiPointerRouter::Cancel() {
  m_Pressed = nullptr;
  m_Drag = nullptr;
  m_Down = m_Dragging = false;
}

void UiPointerRouter::Update(const PointerState& p) {
  Selectable* over = p.present || p.released ? HandlerOf(UiSystem::Raycast(p.position)) : nullptr;
  m_Hovered = p.present ? over : nullptr;

  if (p.pressed) {
    const Graphic* at = UiSystem::Raycast(p.pressPosition);
    m_Pressed = HandlerOf(at);
    m_Drag = ScrollRectOf(at);
    m_PressAt = m_Last = p.pressPosition;
    m_Down = true;
    m_Dragging = false;
    // Pressing anything else ends an edit first, so a button pressed after typing sees the new text.
    std::vector<InputField*> editing;
    for (Selectable* s : UiSystem::selectables())
      if (auto* f = dynamic_cast<InputField*>(s); f && f->isFocused() && f != m_Pressed.Get()) editing.push_back(f);
    const Ref<Selectable> target = m_Pressed;
    for (InputField* f : editing) f->DeactivateInputField();
    // A field takes the keyboard as it is pressed, as it is on a phone.
    if (auto* field = dynamic_cast<InputField*>(target.Get())) field->ActivateInputField();
  }

  // A slider follows the pointer from the press on, inside its track or not, until the release.
  if (m_Down && !m_Dragging) DragSlider(dynamic_cast<Slider*>(m_Pressed.Get()), p.position);

  if (m_Down) {
    ScrollRect* drag = m_Drag.Get();
    if (!m_Dragging && drag && glm::length(p.position - m_PressAt) > kDragThreshold) {
      // The press becomes a scroll: it will not click what it started on.
      m_Dragging = true;
      m_Pressed = nullptr;
      m_Last = p.position;
    }
    if (m_Dragging && drag && drag->m_ScrollSensitivity > 0 && p.position != m_Last)
      drag->Scroll(DragSteps(*drag, p.position - m_Last));
    m_Last = p.position;
  }

  if (p.released && m_Down) {
    Selectable* target = m_Pressed.Get();
    Cancel();
    if (target && target == over) Click(target);
  }
  m_PointerInside = m_Down && over && over == m_Pressed.Get();

  if (p.scroll != Vector2(0) && p.present)
    if (ScrollRect* sr = ScrollRectOf(UiSystem::Raycast(p.position))) sr->Scroll(p.scroll);
}

UiPointerRouter::Visual UiPointerRouter::VisualOf(const Selectable* s) const {
  if (!s->IsInteractable()) return Visual::Disabled;
  if (m_Down && m_PointerInside && m_Pressed.Get() == s) return Visual::Pressed;
  if (!m_Down && m_Hovered.Get() == s) return Visual::Highlighted;
  return Visual::Normal;
}

}  // namespace Engine
