/*
 * Keeps a list of opened controllers and merges them into one gamepad state. Device events and
 * OpenAll change the list through Open and Close; Poll then rebuilds m_State from the open pads,
 * and ReadDevices merges that snapshot into the caller's state. ReadDevices therefore shows the
 * pads as of the last Poll, not as they are at the call.
 */
#include "engine/input/sdl/SdlGamepads.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/sdl/SdlInputMaps.h"

namespace Engine {

SdlGamepads::~SdlGamepads() {
  for (const Pad& p : m_Pads) SDL_GameControllerClose(p.controller);
}

void SdlGamepads::Open(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // A pad present at startup can arrive twice, from OpenAll and from its added event; the instance
  // id keeps it to one entry.
  if (std::any_of(m_Pads.begin(), m_Pads.end(), [id](const Pad& p) { return p.id == id; })) return;
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) {
    Log::Warning("Gamepad {} cannot be opened: {}", deviceIndex, SDL_GetError());
    return;
  }
  m_Pads.push_back({c, id});
  const char* name = SDL_GameControllerName(c);
  Log::Info("Gamepad connected: {}", name ? name : "unnamed");
}

void SdlGamepads::Close(SDL_JoystickID id) {
  auto it = std::find_if(m_Pads.begin(), m_Pads.end(), [id](const Pad& p) { return p.id == id; });
  if (it == m_Pads.end()) return;
  SDL_GameControllerClose(it->controller);
  m_Pads.erase(it);
  Log::Info("Gamepad disconnected");
}

void SdlGamepads::OpenAll() {
  for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) Open(i);
}

void SdlGamepads::HandleEvent(const SDL_Event& e) {
  // SDL fills `which` differently here: a device index for an added pad, an instance id for a
  // removed one. That is why Open and Close take different arguments.
  if (e.type == SDL_CONTROLLERDEVICEADDED) Open(e.cdevice.which);
  else if (e.type == SDL_CONTROLLERDEVICEREMOVED) Close(e.cdevice.which);
}

void SdlGamepads::Poll(float) {
  // SDL updates the controllers' state as the window reads its events, earlier in the frame.
  const bool wasPressed = m_State.gamepadButtons.any();
  // Rebuilt from nothing, so a released button or an unplugged pad leaves no trace.
  m_State.Clear();
  for (const Pad& p : m_Pads) {
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
      const auto ours = SdlInputMaps::Button(static_cast<SDL_GameControllerButton>(b));
      if (ours && SDL_GameControllerGetButton(p.controller, static_cast<SDL_GameControllerButton>(b)))
        m_State.gamepadButtons.set(static_cast<size_t>(*ours));
    }
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
      const auto ours = SdlInputMaps::Axis(static_cast<SDL_GameControllerAxis>(a));
      if (!ours) continue;
      const int16_t raw = SDL_GameControllerGetAxis(p.controller, static_cast<SDL_GameControllerAxis>(a));
      m_State.AddGamepadAxis(*ours, SdlInputMaps::AxisValue(*ours, raw));
    }
  }
  // Fires only on the step from no button to some button over all pads together; a second button
  // pressed while one is held does not call it again, and stick movement never does.
  if (!wasPressed && m_State.gamepadButtons.any() && m_OnUsed) m_OnUsed();
}

void SdlGamepads::ReadDevices(DeviceState& state) const {
  state.gamepadButtons |= m_State.gamepadButtons;
  for (int a = 0; a < kGamepadAxisCount; ++a)
    state.AddGamepadAxis(static_cast<GamepadAxis>(a), m_State.gamepadAxes[static_cast<size_t>(a)]);
}

}  // namespace Engine
