#pragma once
// How SDL's codes read as the engine's: keys by scancode (the key's place on the keyboard, so the
// movement keys sit under the same fingers on every layout), mouse buttons, game controller buttons
// and axes, and window coordinates as screen pixels.
#include <cstdint>
#include <optional>

#include <SDL2/SDL.h>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace Engine::SdlInputMaps {

std::optional<KeyCode> Key(SDL_Scancode scancode);
/// SDL_BUTTON_LEFT.. to 0 left, 1 right, 2 middle, 3 and 4 the side buttons.
std::optional<int> MouseButton(uint8_t sdlButton);
std::optional<GamepadButton> Button(SDL_GameControllerButton button);
std::optional<GamepadAxis> Axis(SDL_GameControllerAxis axis);
/// A raw controller reading as the engine reads it: sticks -1..1 with up and right positive (SDL's
/// y grows downwards), triggers 0..1.
float AxisValue(GamepadAxis axis, int16_t raw);

/// Window coordinates (points, origin top-left) to screen pixels (origin bottom-left): the drawable
/// may be larger than the window on high-density displays.
struct ScreenMapping {
  Vector2 pixelsPerPoint{1, 1};
  float screenHeight = 1080;  // drawable height [Units: pixels]
  Vector2 ToScreen(float x, float y) const { return {x * pixelsPerPoint.x, screenHeight - y * pixelsPerPoint.y}; }
  /// Motion in points (y down) to pixels (y up).
  Vector2 ToScreenDelta(float dx, float dy) const { return {dx * pixelsPerPoint.x, -dy * pixelsPerPoint.y}; }
  /// Of a window with this size in points and this drawable size in pixels.
  static ScreenMapping For(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
};

}  // namespace Engine::SdlInputMaps
