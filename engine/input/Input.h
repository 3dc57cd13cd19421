#pragma once
// What the game reads: named axes and buttons (defined by the bindings), keys, mouse buttons and the
// mouse position. The state is taken once per frame in InputSystem::BeginFrame from every installed
// InputSource, so it stays the same through the whole frame; "Down" and "Up" are true on the one frame
// a button goes down or comes up.
//
// GetAxis smooths key-driven axes (towards the held direction at `sensitivity` per second, back to 0 at
// `gravity` per second); GetAxisRaw gives -1, 0 or 1 for keys. Mouse, gamepad and scripted values are
// the same in both. When several inputs drive one axis the one of largest magnitude wins.
// Asking for a name the bindings do not define logs an error (once per name) and reads 0 / false.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputSource.h"
#include "engine/input/KeyCode.h"

namespace Engine {

class Input {
 public:
  Input() = delete;

  static float GetAxis(std::string_view name);
  static float GetAxisRaw(std::string_view name);
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  /// 0 left, 1 right, 2 middle.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  /// Screen pixels, origin bottom-left; z is 0.
  static Vector3 mousePosition();
  static Vector2 mouseScrollDelta();
  /// Any key, mouse button or named button held / pressed this frame.
  static bool anyKey();
  static bool anyKeyDown();

  /// Zeroes the smoothed axes (a menu opening: the character must not keep drifting).
  static void ResetInputAxes();

  /// Playing (true): the mouse is captured for looking around (relative motion, cursor hidden) and the
  /// on-screen touch controls show once touch is used. Menus (false): the cursor is free for the UI.
  /// Headless runs keep the flag only. The device sources apply it at their next poll.
  static void SetCursorLocked(bool locked);
  static bool cursorLocked();

  /// The kind of device the player used last: a key or a mouse button going down, or the mouse moving,
  /// is the keyboard and mouse; a gamepad button going down or a stick pushed past half way is the
  /// gamepad. Screens that name controls show that device's (keys, or the pad's buttons).
  enum class Device : uint8_t { KeyboardMouse, Gamepad };
  static Device lastDevice();
  /// The first key (in KeyCode order) that went down this frame, or nothing; mouse buttons are not
  /// keys here (a key being rebound is typed).
  static std::optional<KeyCode> FirstKeyDown();
  /// Changes whenever the bindings are replaced (screens that list the controls redraw then).
  static uint32_t bindingsVersion();

  // --- Setup.
  /// Replaces the bindings (keeps the sources and the current key state).
  static void SetBindings(InputBindings bindings);
  static const InputBindings& bindings();
  /// The built-in bindings with `assetPath` read over them; false when the file could not be read
  /// (the built-in bindings are then in force).
  static bool LoadBindings(const std::string& assetPath = "Input/Bindings.json");

  static void AddSource(std::shared_ptr<InputSource> source);
  static void RemoveSource(const std::shared_ptr<InputSource>& source);
  static const std::vector<std::shared_ptr<InputSource>>& sources();

  /// Takes this frame's state from the sources (InputSystem calls it) [unscaledDelta: seconds].
  static void BeginFrame(float unscaledDelta);
  /// No sources, built-in bindings, everything released (the start of a run; tests).
  static void Reset();

  // --- Look settings (the player's options; every axis bound to the mouse's X or Y is a look axis).
  // They last until Reset, whatever bindings are installed.
  /// Scales the mouse part of the look axes [Limit: >= 0; 1 = as bound].
  static void SetLookSensitivity(float scale);
  static float lookSensitivity();
  /// Scales the gamepad-stick part of the look axes [Limit: >= 0; 1 = as bound].
  static void SetStickLookSensitivity(float scale);
  static float stickLookSensitivity();
  /// Flips the look axis bound to the mouse's Y (mouse and stick alike).
  static void SetInvertY(bool invert);
  static bool invertY();
};

}  // namespace Engine
