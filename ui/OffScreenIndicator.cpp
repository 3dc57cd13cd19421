#include "ui/OffScreenIndicator.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "character/BaseCharacter.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "ui/Indicator.h"
#include "ui/UICoinAnimation.h"

namespace Framework::UI {

namespace {
constexpr float kRadiansToDegrees = 57.29578f;

void SetShown(Engine::Transform* part, bool shown) {
  if (part && part->gameObject()->activeSelf() != shown) part->gameObject()->SetActive(shown);
}

bool SameBits(const Engine::Quaternion& a, const Engine::Quaternion& b) {
  return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
         std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
         std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z) &&
         std::bit_cast<uint32_t>(a.w) == std::bit_cast<uint32_t>(b.w);
}

// Turns `part` to the world rotation `rotation`, unless it already holds the local rotation that
// Transform::SetRotation would store (the same sum, so a marker whose angle is unchanged is not
// written again and its arrow's subtree keeps its cached pose).
void SetRotationIfChanged(Engine::Transform* part, const Engine::Quaternion& rotation) {
  const Engine::Transform* parent = part->parent();
  const Engine::Quaternion local =
      glm::normalize(parent ? glm::inverse(parent->rotation()) * rotation : rotation);
  if (!SameBits(part->localRotation(), local)) part->SetRotation(rotation);
}

// Whole metres, rounded down, then " m", written into `out` (no allocation; every frame writes one per
// marker to compare with the label).
std::string_view FormatDistance(float distance, DistanceBuffer& out) {
  if (!(distance >= 0)) return {};
  const auto [end, error] =
      std::to_chars(out.data(), out.data() + out.size() - 2, static_cast<long long>(std::floor(distance)));
  if (error != std::errc()) return {};
  end[0] = ' ';
  end[1] = 'm';
  return {out.data(), static_cast<size_t>(end + 2 - out.data())};
}

}  // namespace

void OffScreenIndicator::Awake() {
  CharacterMonitor::Awake();
  m_Camera = Engine::Camera::main();
}

Engine::Camera* OffScreenIndicator::Camera() {
  // The camera may come after the HUD (a scene loaded later): look again while there is none.
  if (!m_Camera) m_Camera = Engine::Camera::main();
  return m_Camera.Get();
}

void OffScreenIndicator::Start() { FitScreen(Engine::Canvas::screenSize()); }

void OffScreenIndicator::FitScreen(Engine::Vector2 screen) {
  m_FittedScreen = screen;
  m_ScreenCentre = Engine::Vector3(screen.x * 0.5f, screen.y * 0.5f, 0);
  m_ScreenBounds = Engine::Vector3(m_ScreenCentre.x * m_ScreenBoundOffset, m_ScreenCentre.y * m_ScreenBoundOffset, 0);
}

namespace {

// Grows `box` by the drawn rectangles of `object` and its active descendants.
void AddDrawnBounds(const Engine::SceneObject* object, OffScreenIndicator::ScreenRect& box, bool& any) {
  if (!object->activeSelf()) return;
  // The exact-type RectTransform lookup first: it is far cheaper than GetComponent's dynamic_cast, and
  // an object without one is not drawn, so the Graphic is only looked for on UI objects.
  if (const auto* rect = Engine::RectTransform::Find(object); rect && object->GetComponent<Engine::Graphic>()) {
    Engine::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    for (const Engine::Vector3& c : corners) {
      box.min = any ? glm::min(box.min, Engine::Vector2(c)) : Engine::Vector2(c);
      box.max = any ? glm::max(box.max, Engine::Vector2(c)) : Engine::Vector2(c);
      any = true;
    }
  }
  for (const Engine::Transform* child : object->transform()->children()) AddDrawnBounds(child->gameObject(), box, any);
}

}  // namespace

void OffScreenIndicator::CollectButtonRects(std::vector<ScreenRect>& out) {
  out.clear();
  for (const Engine::Selectable* selectable : Engine::UiSystem::selectables()) {
    const Engine::SceneObject* object = selectable->gameObject();
    if (!object->activeInHierarchy()) continue;
    const auto* canvas = object->GetComponentInParent<Engine::Canvas>();
    const Engine::Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    if (!root || root->m_RenderMode != Engine::Canvas::RenderMode::ScreenSpaceOverlay) continue;
    ScreenRect box;
    bool any = false;
    AddDrawnBounds(object, box, any);
    if (any) out.push_back(box);
  }
}

Engine::Vector2 OffScreenIndicator::KeepClear(Engine::Vector2 position, Engine::Vector2 markerMin,
                                              Engine::Vector2 markerMax, const std::vector<ScreenRect>& obstacles,
                                              Engine::Vector2 screen) {
  // A move out of one button can land on another: a few rounds settle any HUD's handful of buttons.
  for (int round = 0; round < 4; ++round) {
    bool moved = false;
    for (const ScreenRect& r : obstacles) {
      const Engine::Vector2 low = r.min - markerMax, high = r.max - markerMin;  // where the marker would touch
      if (!(position.x > low.x && position.x < high.x && position.y > low.y && position.y < high.y)) continue;
      const Engine::Vector2 candidates[4] = {
          {low.x, position.y}, {high.x, position.y}, {position.x, low.y}, {position.x, high.y}};
      float best = std::numeric_limits<float>::infinity();
      Engine::Vector2 chosen = position;
      for (int k = 0; k < 4; ++k) {
        // Only the moved axis is checked: a border marker may already hang over the other edge.
        const Engine::Vector2& c = candidates[k];
        const bool onScreen = k < 2 ? c.x + markerMin.x >= 0 && c.x + markerMax.x <= screen.x
                                    : c.y + markerMin.y >= 0 && c.y + markerMax.y <= screen.y;
        const float distance = glm::length(c - position);
        if (onScreen && distance < best) {
          best = distance;
          chosen = c;
        }
      }
      if (chosen != position) {
        position = chosen;
        moved = true;
      }
    }
    if (!moved) break;
  }
  return position;
}

Indicator* OffScreenIndicator::SetTarget(Engine::Transform* target, const Engine::Vector3& offset,
                                         const std::shared_ptr<Engine::Template>& indicatorTemplate) {
  if (!target || !indicatorTemplate) {
    Engine::Log::Error("OffScreenIndicator '{}': SetTarget needs a target and a marker template ({} given)", name(),
                       !target ? "no target" : "no template");
    return nullptr;
  }
  Engine::SceneObject* copy = indicatorTemplate->Instantiate(transform());
  Indicator* indicator = copy ? copy->GetComponent<Indicator>() : nullptr;
  if (!indicator) {
    Engine::Log::Error("OffScreenIndicator '{}': the marker template '{}' has no Indicator on its root", name(),
                       indicatorTemplate->resourcePath());
    if (copy) Engine::Destroy(copy);
    return nullptr;
  }
  indicator->SetTarget(target, offset);
  DropDestroyed();
  m_Indicators.emplace_back(indicator);
  // Markers wait for the player: without one there is no distance to show and nothing to follow.
  if (!Character()) copy->SetActive(false);
  else if (target->gameObject()->activeInHierarchy()) UpdateIndicator(indicator);
  return indicator;
}

void OffScreenIndicator::RemoveTarget(const Engine::Transform* target) {
  DropDestroyed();
  auto it = std::find_if(m_Indicators.begin(), m_Indicators.end(),
                         [target](const Engine::Ref<Indicator>& i) { return i->Target() == target; });
  if (it == m_Indicators.end()) return;
  Indicator* indicator = it->Get();
  m_Indicators.erase(it);
  Engine::Destroy(indicator->gameObject());
}

void OffScreenIndicator::RemoveAllTargets() {
  for (const Engine::Ref<Indicator>& indicator : m_Indicators)
    if (indicator) Engine::Destroy(indicator->gameObject());
  m_Indicators.clear();
}

const std::vector<Engine::Ref<Indicator>>& OffScreenIndicator::Indicators() {
  DropDestroyed();
  return m_Indicators;
}

void OffScreenIndicator::OnAttachCharacter(Controller::Character::BaseCharacter* character) {
  CharacterMonitor::OnAttachCharacter(character);
  if (!character) return;
  DropDestroyed();
  for (const Engine::Ref<Indicator>& indicator : m_Indicators) indicator->gameObject()->SetActive(true);
}

void OffScreenIndicator::Update() {
  DropDestroyed();
  if (const Engine::Vector2 screen = Engine::Canvas::screenSize(); screen != m_FittedScreen) FitScreen(screen);
  CollectButtonRects(m_ButtonRects);
  // A marker update may not add or remove markers, but iterate over a copy all the same (kept between
  // frames, so the copy allocates nothing once it has grown to the list's size).
  m_Updating.assign(m_Indicators.begin(), m_Indicators.end());
  for (const Engine::Ref<Indicator>& indicator : m_Updating)
    if (Indicator* i = indicator.Get()) UpdateIndicator(i);
  m_Updating.clear();
}

Engine::Vector3 OffScreenIndicator::BorderPosition(const Engine::Vector3& screenPoint,
                                                   const Engine::Vector3& screenCentre,
                                                   const Engine::Vector3& screenBounds, float& angle) {
  Engine::Vector3 p = screenPoint - screenCentre;
  // Behind the camera the projection comes out mirrored through the centre: turn it back.
  if (p.z < 0) p = -p;
  angle = std::atan2(p.y, p.x);
  p.z = 0;
  // The ray from the centre towards the goal meets the left or right edge unless it is steeper than
  // the rectangle's diagonal, in which case it meets the top or bottom edge. The slope is taken as
  // y / x rather than tan(angle): tan of a float right angle has no reliable sign, which would send a
  // goal straight above the centre to the bottom edge.
  if (std::abs(p.y) * screenBounds.x > std::abs(p.x) * screenBounds.y) {
    const float y = p.y > 0 ? screenBounds.y : -screenBounds.y;
    p.x = p.x / p.y * y;
    p.y = y;
  } else {
    const float x = p.x >= 0 ? screenBounds.x : -screenBounds.x;
    p.y = p.x != 0 ? p.y / p.x * x : 0;
    p.x = x;
  }
  return p + screenCentre;
}

OffScreenIndicator::Placement OffScreenIndicator::Place(const Engine::Vector3& screenPoint,
                                                        const Engine::Vector2& screenSize,
                                                        const Engine::Vector3& screenCentre,
                                                        const Engine::Vector3& screenBounds) {
  Placement placement;
  placement.onScreen = screenPoint.z > 0 && screenPoint.x > 0 && screenPoint.y > 0 && screenPoint.x < screenSize.x &&
                       screenPoint.y < screenSize.y;
  if (placement.onScreen) {
    float dx = screenPoint.x - screenCentre.x;
    float dy = screenPoint.y - screenCentre.y;
    if (screenPoint.z - screenCentre.z < 0) {
      dx = -dx;
      dy = -dy;
    }
    placement.angle = std::atan2(dy, dx);
    placement.position = screenPoint;
  } else {
    placement.position = BorderPosition(screenPoint, screenCentre, screenBounds, placement.angle);
  }
  return placement;
}

std::string OffScreenIndicator::DistanceText(float distance) {
  DistanceBuffer buffer;
  return std::string(FormatDistance(distance, buffer));
}

void OffScreenIndicator::UpdateIndicator(Indicator* indicator) {
  if (!indicator) return;
  const Controller::Character::BaseCharacter* character = Character();
  if (!character) return;
  Engine::Transform* target = indicator->Target();
  if (!target) {
    // The goal went without RemoveTarget (its scene unloaded): there is nothing to point at.
    if (indicator->gameObject()->activeSelf()) indicator->gameObject()->SetActive(false);
    return;
  }
  Engine::Camera* camera = Camera();
  if (!camera) return;

  const Engine::Vector3 world = target->position() + indicator->Offset();
  const Engine::Vector3 screenPoint = camera->WorldToScreenPoint(world);
  const Engine::Vector2 screen(static_cast<float>(Engine::Screen::width()), static_cast<float>(Engine::Screen::height()));
  const Placement placement = Place(screenPoint, screen, m_ScreenCentre, m_ScreenBounds);

  SetShown(indicator->Arrow(), !placement.onScreen);
  SetShown(indicator->Image(), placement.onScreen);
  if (Engine::Transform* arrow = indicator->Arrow())
    SetRotationIfChanged(arrow, Engine::Euler(0, 0, placement.angle * kRadiansToDegrees));

  if (Engine::Text* text = indicator->Text()) {
    const std::string_view distance =
        FormatDistance(glm::length(character->transform()->position() - world), m_DistanceBuffer);
    if (text->text() != distance) text->SetText(std::string(distance));
  }
  Engine::Vector3 position = placement.position;
  if (!m_ButtonRects.empty()) {
    // The marker's drawn extent around its pivot (the image or arrow and the distance below).
    ScreenRect extent;
    bool any = false;
    AddDrawnBounds(indicator->gameObject(), extent, any);
    if (any) {
      const Engine::Vector2 pivot(indicator->transform()->position());
      const Engine::Vector2 kept = KeepClear(Engine::Vector2(position), extent.min - pivot, extent.max - pivot,
                                             m_ButtonRects, screen);
      position.x = kept.x;
      position.y = kept.y;
    }
  }
  if (Engine::RectTransform* rect = indicator->Rect()) UICoinAnimation::SetWorldPosition(rect, position);
  else UICoinAnimation::SetWorldPosition(indicator->gameObject(), position);
}

void OffScreenIndicator::DropDestroyed() {
  // A marker's object can go without RemoveTarget (its machine's scene unloading, say): forget it.
  std::erase_if(m_Indicators, [](const Engine::Ref<Indicator>& i) { return !i || !i->IsAlive(); });
}

}  // namespace Framework::UI
