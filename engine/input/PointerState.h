#pragma once
// The screen pointer as the UI sees it for one frame: the free mouse cursor or the finger the touch
// controls leave to the UI. The device sources keep it; the UI renderer reads it when it draws (at the
// end of the frame), so presses and releases are latched: a click whose press and release arrive in
// the same frame is still one press and one release.
#include "engine/core/Math.h"

namespace Engine {

struct PointerState {
  /// There is a pointer the UI may use (false while the mouse is locked for looking around).
  bool present = false;
  /// Screen pixels, origin bottom-left, y up.
  Vector2 position{0, 0};
  /// Held now.
  bool down = false;
  /// Went down since the last frame, at pressPosition.
  bool pressed = false;
  Vector2 pressPosition{0, 0};
  /// Went up since the last frame.
  bool released = false;
  /// Wheel steps since the last frame (up and right positive).
  Vector2 scroll{0, 0};
  /// The pointer is a finger.
  bool touch = false;

  /// Starts a new frame: the latched events are gone, the held state stays.
  void NextFrame() {
    pressed = released = false;
    scroll = Vector2(0);
  }
  void Press(Vector2 at) {
    position = pressPosition = at;
    down = pressed = true;
  }
  void Release(Vector2 at) {
    position = at;
    if (down) released = true;
    down = false;
  }
};

}  // namespace Engine
