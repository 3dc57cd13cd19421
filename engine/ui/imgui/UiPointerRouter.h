#pragma once
// What the screen pointer does to the widgets, frame by frame: the topmost graphic under it
// (UiSystem::Raycast) decides what it is over, and the nearest enabled Selectable on that object or
// above it handles it, so a panel drawn over a button blocks the button and a button's label is part
// of the button.
//
//   press   on a handler: it shows pressed; an InputField takes the keyboard at once.
//   release over the same handler: a click (Button::Click, Toggle::Click; they check interactable).
//   hold    on a Slider: its value follows the pointer along its track (SetNormalizedValue) each
//           frame until the release.
//   drag    past kDragThreshold inside a ScrollRect: the content follows the pointer and the press
//           no longer clicks.
//   wheel   scrolls the ScrollRect under the pointer.
//
// Runs before the UI draws, outside any walk of the hierarchy, so click handlers may change the UI.
#include "engine/core/Object.h"
#include "engine/input/PointerState.h"

namespace Engine {

class Graphic;
class ScrollRect;
class Selectable;

class UiPointerRouter {
 public:
  /// Pointer travel that turns a press into a drag. [Units: pixels]
  static constexpr float kDragThreshold = 10;

  enum class Visual : uint8_t { Normal, Highlighted, Pressed, Disabled };

  /// One frame of pointer input.
  void Update(const PointerState& pointer);
  /// How a selectable shows now.
  Visual VisualOf(const Selectable* s) const;
  Selectable* hovered() const { return m_Hovered.Get(); }
  Selectable* pressed() const { return m_Pressed.Get(); }
  bool dragging() const { return m_Dragging; }
  /// Drops the press in progress (the pointer went away).
  void Cancel();

  /// The handler of a hit: the nearest enabled Selectable on the graphic's object or above.
  static Selectable* HandlerOf(const Graphic* hit);
  /// The nearest enabled ScrollRect on the graphic's object or above.
  static ScrollRect* ScrollRectOf(const Graphic* hit);

 private:
  Ref<Selectable> m_Hovered, m_Pressed;
  Ref<ScrollRect> m_Drag;
  Vector2 m_PressAt{0, 0}, m_Last{0, 0};
  bool m_Down = false, m_Dragging = false, m_PointerInside = false;
};

}  // namespace Engine
