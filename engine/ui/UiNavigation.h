#pragma once
// Moving the keyboard / gamepad focus between widgets: the widgets a window offers (in hierarchy
// order), the nearest one in a direction (arrows, D-pad, stick), and the next one in reading order
// (Tab). The focused widget itself is UiSystem::selected(); the UI renderer draws a mark around it.
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class Selectable;
class Transform;

namespace UiNavigation {

enum class Direction : uint8_t { Up, Down, Left, Right };

/// The selectables under `root` (itself included) that can take the focus now: interactable, on an
/// active object, not forbidden by a CanvasGroup. Hierarchy order, depth first. `out` is cleared.
void Collect(const Transform* root, std::vector<Selectable*>& out);

/// A selectable's centre on screen [Units: pixels, origin bottom-left].
Vector2 ScreenCentre(const Selectable& s);

/// The candidate nearest to `from` in `direction`: among those whose centre lies that way, the one
/// whose offset along the direction plus twice its offset across it is smallest (so a row's neighbour
/// wins over a widget far off to the side). Null when none lies that way. With `from` null, the first
/// candidate.
Selectable* Find(const Selectable* from, const std::vector<Selectable*>& candidates, Direction direction);

/// The candidate after `from` in reading order (top to bottom, then left to right), wrapping around;
/// `backwards` goes the other way. With `from` null or not among them, the first (or last).
Selectable* Next(const Selectable* from, const std::vector<Selectable*>& candidates, bool backwards);

}  // namespace UiNavigation
}  // namespace Engine
