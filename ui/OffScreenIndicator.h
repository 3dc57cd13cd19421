#pragma once
// The HUD's goal markers: one Indicator per goal (the machines, the elevator's waiting point), made
// from the goal's own marker template under this component, in creation order. It is a character
// monitor: markers stay hidden until the local player's character is attached.
//
// Every frame each marker is placed: its goal (target position + offset) is projected through the main
// camera; on screen the marker's image sits over the goal; off screen, or behind the camera, the marker
// slides to a rectangle at m_ScreenBoundOffset of the half-screen around the centre, in the goal's
// direction, and shows its arrow turned that way. Its text gives the distance from the character to the
// goal in whole metres ("12 m"). Markers whose target is gone are hidden; without an attached character
// or a camera nothing moves. A marker never covers an on-screen button (the power-ups, the exit and
// view buttons): it is moved off it by the shortest way that stays on screen. The screen centre and
// bounds follow the screen's size (a full-screen toggle changes it).
#include <memory>
#include <string>
#include <array>
#include <vector>

#include "character/CharacterMonitor.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {
class Camera;
class Template;
class Transform;
}  // namespace Engine

namespace Framework::UI {

class Indicator;

/// Room for a distance label: the digits of any whole number of metres and " m".
using DistanceBuffer = std::array<char, 32>;

class OffScreenIndicator : public Controller::Character::CharacterMonitor {
  ENGINE_TYPE(OffScreenIndicator)
 public:
  /// Adds a marker for `target`: `indicatorTemplate` (whose root carries an Indicator) is created as
  /// a child of this object, pointed at `target` + `offset`, and appended to the list. Without an
  /// attached character the new marker starts hidden. A null target or template, or a template
  /// without an Indicator, is logged and adds nothing (returns null).
  Indicator* SetTarget(Engine::Transform* target, const Engine::Vector3& offset,
                       const std::shared_ptr<Engine::Template>& indicatorTemplate);
  /// Removes and destroys the first marker whose target is `target`; no such marker: nothing happens.
  void RemoveTarget(const Engine::Transform* target);
  /// Destroys every marker and empties the list.
  void RemoveAllTargets();

  /// The live markers in creation order (markers destroyed from outside are dropped first).
  const std::vector<Engine::Ref<Indicator>>& Indicators();

  /// Stores the character and, when there is one, shows every marker.
  void OnAttachCharacter(Controller::Character::BaseCharacter* character) override;
  /// The monitor's set-up, and the main camera.
  void Awake() override;
  /// The screen centre and bounds from the screen size (later size changes are not followed).
  void Start() override;
  /// Places every marker, in list order.
  void Update() override;

  /// Where a marker goes for a goal projected to `screenPoint` (pixels from the bottom-left, z the
  /// depth in front of the camera) on a screen of `screenSize`.
  struct Placement {
    /// The marker's position: the screen point itself on screen, else the border point (z 0).
    Engine::Vector3 position{0, 0, 0};
    /// Direction from the screen centre to the goal [Units: radians, counter-clockwise from +x].
    float angle = 0;
    bool onScreen = false;
  };
  static Placement Place(const Engine::Vector3& screenPoint, const Engine::Vector2& screenSize,
                         const Engine::Vector3& screenCentre, const Engine::Vector3& screenBounds);
  /// The point of the border rectangle (centre +- bounds) in the direction of `screenPoint` from the
  /// centre (mirrored when it lies behind the camera), and that direction's angle in radians.
  static Engine::Vector3 BorderPosition(const Engine::Vector3& screenPoint, const Engine::Vector3& screenCentre,
                                        const Engine::Vector3& screenBounds, float& angle);
  /// A screen rectangle. [Units: pixels from the bottom-left]
  struct ScreenRect {
    Engine::Vector2 min{0, 0}, max{0, 0};
  };
  /// `position` moved so that the marker (spanning position + markerMin .. position + markerMax) covers
  /// none of `obstacles`, each time by the shortest move out that keeps it on a screen of `screen`.
  static Engine::Vector2 KeepClear(Engine::Vector2 position, Engine::Vector2 markerMin, Engine::Vector2 markerMax,
                                   const std::vector<ScreenRect>& obstacles, Engine::Vector2 screen);
  /// The screen rectangles of the enabled buttons on screen-space canvases (each with its drawn
  /// children, so a power-up's price tag counts), into `out`.
  static void CollectButtonRects(std::vector<ScreenRect>& out);

  /// Whole metres, rounded down, then " m" ("12 m" for 12.7); empty for a negative distance.
  static std::string DistanceText(float distance);

  /// Places one marker now (nothing without a character, a camera or the marker's target).
  void UpdateIndicator(Indicator* indicator);

  /// The camera the goals are projected through (the main camera, looked up again while there is none).
  Engine::Camera* Camera();

  /// Share of the half-screen used for the border placement. [Limit: 0..1]
  float m_ScreenBoundOffset = 0.9f;

  /// Screen centre and border bounds, in pixels, taken from the screen size before the first frame.
  const Engine::Vector3& ScreenCentre() const { return m_ScreenCentre; }
  const Engine::Vector3& ScreenBounds() const { return m_ScreenBounds; }

 private:
  void DropDestroyed();
  void FitScreen(Engine::Vector2 screen);

  Engine::Ref<Engine::Camera> m_Camera;
  Engine::Vector3 m_ScreenCentre{0, 0, 0};
  Engine::Vector3 m_ScreenBounds{0, 0, 0};
  std::vector<Engine::Ref<Indicator>> m_Indicators;
  // Per-frame scratch: the copy of the list being updated, and the distance label being written.
  std::vector<Engine::Ref<Indicator>> m_Updating;
  DistanceBuffer m_DistanceBuffer{};
  std::vector<ScreenRect> m_ButtonRects;  // this frame's, collected once for every marker
  Engine::Vector2 m_FittedScreen{0, 0};
};

}  // namespace Framework::UI
