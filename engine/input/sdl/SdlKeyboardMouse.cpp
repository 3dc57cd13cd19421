#include "engine/input/sdl/SdlKeyboardMouse.h"

#include "engine/input/Input.h"

namespace Engine {

void SdlKeyboardMouse::Used() {
  if (m_Hooks.usedKeyboardOrMouse) m_Hooks.usedKeyboardOrMouse();
}

void SdlKeyboardMouse::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const auto key = SdlInputMaps::Key(e.key.keysym.scancode);
      if (!key) break;
      const bool down = e.type == SDL_KEYDOWN;
      if (down && e.key.repeat) break;
      // Typing into a field is not playing: only releases reach the game then.
      if (down && m_Hooks.uiWantsKeyboard && m_Hooks.uiWantsKeyboard()) break;
      m_State.SetKey(*key, down);
      if (down) Used();
      break;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // the touch controls see the finger itself
      m_State.mousePosition = m_Mapping.ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      m_State.hasMousePosition = true;
      if (!m_Locked) {
        m_Pointer.position = m_State.mousePosition;
        m_Pointer.present = true;
      }
      // Dragging on the UI (a scroll view, a slider) is the UI's, not the camera's.
      if (!m_UiPress)
        m_State.mouseDelta += m_Mapping.ToScreenDelta(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
      Used();
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const auto button = SdlInputMaps::MouseButton(e.button.button);
      if (!button) break;
      const Vector2 at = m_Mapping.ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      const bool left = *button == 0;
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        Used();
        if (!m_Locked) {
          m_State.mousePosition = m_Pointer.position = at;
          m_State.hasMousePosition = m_Pointer.present = true;
          if (m_Hooks.pointerOverUi && m_Hooks.pointerOverUi(at)) {
            if (left) {
              m_Pointer.Press(at);
              m_UiPress = true;
            }
            break;  // the game does not see presses on the UI
          }
          if (left) m_Pointer.Press(at);  // the UI still hears it (a click away ends a text edit)
        }
        m_State.mouseButtons.set(static_cast<size_t>(*button));
      } else {
        if (left) {
          m_Pointer.Release(m_Locked ? m_Pointer.position : at);
          m_UiPress = false;
        }
        m_State.mouseButtons.reset(static_cast<size_t>(*button));
      }
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      Vector2 steps(e.wheel.preciseX, e.wheel.preciseY);
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
      Used();
      if (!m_Locked && m_Pointer.present && m_Hooks.pointerOverUi && m_Hooks.pointerOverUi(m_Pointer.position))
        m_Pointer.scroll += steps;
      else
        m_State.scrollDelta += steps;
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        m_Focused = false;
        ReleaseAll();
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        m_Focused = true;
      } else if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
        m_Pointer.present = false;
      }
      break;
    default: break;
  }
}

void SdlKeyboardMouse::ReleaseAll() {
  m_State.keys.reset();
  m_State.mouseButtons.reset();
  m_State.mouseDelta = m_State.scrollDelta = Vector2(0);
  if (m_Pointer.down) m_Pointer.Release(m_Pointer.position);
  m_UiPress = false;
}

void SdlKeyboardMouse::ApplyLock(bool locked) {
  if (locked == m_Locked) return;
  m_Locked = locked;
  if (m_Hooks.setRelativeMouse) m_Hooks.setRelativeMouse(locked);
  if (locked) {
    // The UI loses its pointer: a press it held ends here.
    if (m_Pointer.down) m_Pointer.Release(m_Pointer.position);
    m_Pointer.present = false;
    m_UiPress = false;
  }
}

void SdlKeyboardMouse::Poll(float) {
  ApplyLock(Input::cursorLocked() && m_Focused);
  // A field taking the keyboard lets go of what the game held (a key held while clicking into it).
  if (m_Hooks.uiWantsKeyboard && m_Hooks.uiWantsKeyboard()) m_State.keys.reset();
}

void SdlKeyboardMouse::ReadDevices(DeviceState& state) const {
  state.keys |= m_State.keys;
  state.mouseButtons |= m_State.mouseButtons;
  if (m_State.hasMousePosition) {
    state.mousePosition = m_State.mousePosition;
    state.hasMousePosition = true;
  }
  state.mouseDelta += m_State.mouseDelta;
  state.scrollDelta += m_State.scrollDelta;
}

void SdlKeyboardMouse::FrameRead() { m_State.mouseDelta = m_State.scrollDelta = Vector2(0); }

}  // namespace Engine
