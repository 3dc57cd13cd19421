#pragma once
// The keyboard and mouse as an input source, fed by the SDL events the window reads (HandleEvent).
//
// The UI comes first: a mouse press on the UI (the pointerOverUi test, UiSystem's topmost hit) goes to
// the UI pointer only, and while such a press is held the mouse's motion does not reach the game, so
// clicking or dragging a button never turns the camera; the wheel over the UI scrolls the UI only.
// While a text field has the keyboard (uiWantsKeyboard), keys go to the field, not to the game.
//
// Input::SetCursorLocked(true) puts the mouse in relative mode (hidden, motion without an edge) while
// the window has focus; the UI then has no pointer. Losing focus lets go of every key and button.
#include <functional>

#include <SDL2/SDL.h>

#include "engine/input/InputSource.h"
#include "engine/input/PointerState.h"
#include "engine/input/sdl/SdlInputMaps.h"

namespace Engine {

class SdlKeyboardMouse : public InputSource {
 public:
  struct Hooks {
    /// Whether a screen point is over the UI.
    std::function<bool(Vector2)> pointerOverUi;
    /// Whether a UI text field has the keyboard now.
    std::function<bool()> uiWantsKeyboard;
    /// A real mouse or key was used (the touch controls hide).
    std::function<void()> usedKeyboardOrMouse;
    /// Switches SDL's relative mouse mode; null in tests without a window.
    std::function<void(bool)> setRelativeMouse;
  };
  void SetHooks(Hooks hooks) { m_Hooks = std::move(hooks); }
  void SetScreenMapping(const SdlInputMaps::ScreenMapping& m) { m_Mapping = m; }

  /// One SDL event (window events included).
  void HandleEvent(const SDL_Event& e);
  /// Before the frame's events: the UI pointer's latched press, release and wheel end.
  void StartEventFrame() { m_Pointer.NextFrame(); }
  /// Lets go of every key and button (focus lost).
  void ReleaseAll();

  /// The mouse as the UI's pointer.
  const PointerState& pointer() const { return m_Pointer; }
  bool cursorLocked() const { return m_Locked; }

  // InputSource
  const char* SourceName() const override { return "Keyboard and mouse"; }
  void Poll(float unscaledDelta) override;
  void ReadDevices(DeviceState& state) const override;
  void FrameRead() override;

 private:
  void ApplyLock(bool locked);
  void Used();

  Hooks m_Hooks;
  SdlInputMaps::ScreenMapping m_Mapping;
  DeviceState m_State;  // held keys and buttons, position, motion since the last frame
  PointerState m_Pointer;
  bool m_UiPress = false;  // the left button went down on the UI and is still held
  bool m_Focused = true;
  bool m_Locked = false;
};

}  // namespace Engine
