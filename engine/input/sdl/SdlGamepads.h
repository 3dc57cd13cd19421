#pragma once
// Game controllers through SDL's game controller API (the standard layout whatever the pad), plugged
// in and out while the game runs: SDL_CONTROLLERDEVICEADDED opens a pad, ..REMOVED closes it. Every
// open pad feeds the same gamepad state (buttons or-ed, the stick of largest deflection wins), which
// the bindings' "gamepad" entries read.
#include <functional>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/input/InputSource.h"

namespace Engine {

class SdlGamepads : public InputSource {
 public:
  ~SdlGamepads() override;

  /// Controller hot-plug events (the rest are ignored).
  void HandleEvent(const SDL_Event& e);
  /// Opens every controller already plugged in (SDL also reports them as added events).
  void OpenAll();
  size_t count() const { return m_Pads.size(); }
  /// Called when a pad's button is pressed (the touch controls hide).
  void SetOnUsed(std::function<void()> f) { m_OnUsed = std::move(f); }

  // InputSource
  const char* SourceName() const override { return "Gamepads"; }
  void Poll(float unscaledDelta) override;
  void ReadDevices(DeviceState& state) const override;

 private:
  struct Pad {
    SDL_GameController* controller;
    SDL_JoystickID id;
  };
  void Open(int deviceIndex);
  void Close(SDL_JoystickID id);

  std::vector<Pad> m_Pads;
  DeviceState m_State;
  std::function<void()> m_OnUsed;
};

}  // namespace Engine
