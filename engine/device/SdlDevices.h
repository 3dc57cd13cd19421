#pragma once
// The windowed game's device layer, installed once the renderer's window is open:
//
//   auto renderer = std::make_shared<Engine::ForwardRenderer>(window);
//   Engine::Application::AddSystem(renderer);
//   Engine::SdlDevices::Install(*renderer, {.dataDir = dataDir});
//
// It puts together, over the window's one event queue (Window::PumpEvents and its `events` signal):
//   - input: the keyboard and mouse, game controllers (plugged in and out at any time) and the
//     on-screen touch controls as input sources, and the player's own bindings file;
//   - the UI renderer (ImGui) as the renderer's overlay, with the pointer going to the UI first;
//   - audio: the OpenAL output (or the silent null backend when there is none);
//   - the window's life: losing focus (or the app going to the background) pauses the audio, lets go
//     of every key and commits the settings store; regaining it resumes the audio. Closing the window
//     is the window's Application::Quit, which ends the loop and runs OnApplicationQuit.
//
// The queue is read by the first input source at the start of the frame (before the game reads any
// input), so what was pressed reaches the game in the frame it was seen. It is an engine system: the
// application's shutdown takes it down before the renderer closes the window.
#include <filesystem>
#include <memory>
#include <string>

#include <SDL2/SDL.h>

#include "engine/core/Application.h"
#include "engine/core/Delegate.h"
#include "engine/input/TouchControls.h"
#include "engine/ui/imgui/ImGuiUi.h"

namespace Engine {

class ForwardRenderer;
class ImGuiUiRenderer;
class SdlGamepads;
class SdlKeyboardMouse;
class Window;

class SdlDevices final : public EngineSystem {
 public:
  struct Settings {
    /// Where the player's Bindings.json is looked for (empty: the shipped bindings only).
    std::filesystem::path dataDir;
    std::string bindingsAsset = "Input/Bindings.json";
    /// Open the OpenAL output (false keeps the null backend).
    bool audio = true;
    std::string audioDevice;
    ImGuiUiSettings ui;
    TouchControls::Layout touch;
  };

  /// Installs the devices on the renderer's window and adds itself as an engine system. Null (logged)
  /// when the renderer has no window.
  static std::shared_ptr<SdlDevices> Install(ForwardRenderer& renderer, const Settings& settings);
  ~SdlDevices() override;

  const char* SystemName() const override { return "Devices"; }
  /// Before the renderer (which closes the window when it shuts down).
  int Order() const override { return 900; }
  void Shutdown() override;

  SdlKeyboardMouse& keyboardMouse() { return *m_KeyboardMouse; }
  SdlGamepads& gamepads() { return *m_Gamepads; }
  TouchControls& touch() { return *m_Touch; }
  /// Null when the UI renderer could not start.
  ImGuiUiRenderer* ui() { return m_Ui.get(); }
  /// The UI's pointer now: the finger the touch controls leave to the UI, else the free mouse.
  PointerState UiPointer() const;

  /// One event from the window's queue (tests push their own through SDL and pump).
  void HandleEvent(const SDL_Event& e);

 private:
  class Pump;
  SdlDevices() = default;
  void StartEventFrame();
  void FocusChanged(bool focused);

  Window* m_Window = nullptr;
  ForwardRenderer* m_Renderer = nullptr;
  std::shared_ptr<Pump> m_Pump;
  std::shared_ptr<SdlKeyboardMouse> m_KeyboardMouse;
  std::shared_ptr<SdlGamepads> m_Gamepads;
  std::shared_ptr<TouchControls> m_Touch;
  std::shared_ptr<ImGuiUiRenderer> m_Ui;
  Signal<const SDL_Event&>::Handler m_Handler;
  bool m_Controllers = false;  // the game controller subsystem is ours to quit
  bool m_Focused = true;
};

}  // namespace Engine
