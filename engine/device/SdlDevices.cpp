#include "engine/device/SdlDevices.h"

#include "engine/audio/Audio.h"
#include "engine/audio/openal/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/UserBindings.h"
#include "engine/input/sdl/SdlGamepads.h"
#include "engine/input/sdl/SdlKeyboardMouse.h"
#include "engine/render/ForwardRenderer.h"
#include "engine/render/Window.h"
#include "engine/settings/StoredSettings.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/imgui/ImGuiUiRenderer.h"

namespace Engine {

// The first input source: starts every device's event frame, then reads the window's queue.
class SdlDevices::Pump final : public InputSource {
 public:
  explicit Pump(SdlDevices& d) : m_Devices(d) {}
  const char* SourceName() const override { return "SDL events"; }
  void Poll(float) override {
    m_Devices.StartEventFrame();
    if (m_Devices.m_Window) m_Devices.m_Window->PumpEvents();
  }

 private:
  SdlDevices& m_Devices;
};

std::shared_ptr<SdlDevices> SdlDevices::Install(ForwardRenderer& renderer, const Settings& settings) {
  Window* window = renderer.window();
  if (!window) {
    Log::Error("Devices: the renderer has no window; keyboard, mouse, touch, UI and audio are not installed");
    return nullptr;
  }
  std::shared_ptr<SdlDevices> d(new SdlDevices());
  d->m_Window = window;
  d->m_Renderer = &renderer;
  d->m_Pump = std::make_shared<Pump>(*d);
  d->m_KeyboardMouse = std::make_shared<SdlKeyboardMouse>();
  d->m_Gamepads = std::make_shared<SdlGamepads>();
  d->m_Touch = std::make_shared<TouchControls>(settings.touch);

  auto overUi = [](Vector2 p) { return UiSystem::Raycast(p) != nullptr; };
  TouchControls* touch = d->m_Touch.get();
  SdlDevices* self = d.get();
  d->m_KeyboardMouse->SetHooks({
      .pointerOverUi = overUi,
      .uiWantsKeyboard = [self] { return self->m_Ui && self->m_Ui->editingText(); },
      .usedKeyboardOrMouse = [touch] { touch->NoteOtherInput(); },
      .setRelativeMouse = [](bool on) { SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE); },
  });
  d->m_Touch->SetPointerOverUi(overUi);
  d->m_Gamepads->SetOnUsed([touch] { touch->NoteOtherInput(); });

  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    d->m_Controllers = true;
    d->m_Gamepads->OpenAll();
  } else {
    Log::Warning("Devices: game controllers are not available ({})", SDL_GetError());
  }

  if (settings.dataDir.empty()) Input::LoadBindings(settings.bindingsAsset);
  else UserBindings::Load(settings.dataDir, settings.bindingsAsset);
  Input::AddSource(d->m_Pump);
  Input::AddSource(d->m_KeyboardMouse);
  Input::AddSource(d->m_Gamepads);
  Input::AddSource(d->m_Touch);

  d->m_Ui = ImGuiUiRenderer::Create(*window, settings.ui);
  if (d->m_Ui) {
    d->m_Ui->ui().SetTouchControls(d->m_Touch);
    d->m_Ui->SetPointerSource([self] { return self->UiPointer(); });
    renderer.AddOverlay(d->m_Ui);
  }

  AudioDevice::Install({.windowed = settings.audio, .device = settings.audioDevice});

  d->m_Handler = Signal<const SDL_Event&>::Handler::Lambda(nullptr, [self](const SDL_Event& e) { self->HandleEvent(e); });
  window->events.Add(d->m_Handler);
  Application::AddSystem(d);
  return d;
}

SdlDevices::~SdlDevices() { Shutdown(); }

void SdlDevices::Shutdown() {
  if (!m_Window) return;
  // The window and renderer outlive this system's shutdown (the renderer shuts down after it).
  if (Window::current() == m_Window) m_Window->events.Remove(m_Handler);
  if (m_Ui && ForwardRenderer::current() == m_Renderer) m_Renderer->RemoveOverlay(m_Ui);
  m_Ui.reset();
  for (const std::shared_ptr<InputSource>& s : std::initializer_list<std::shared_ptr<InputSource>>{
           m_Pump, m_KeyboardMouse, m_Gamepads, m_Touch})
    Input::RemoveSource(s);
  m_Gamepads.reset();  // closes the controllers before their subsystem goes
  if (m_Controllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  m_Controllers = false;
  m_Window = nullptr;
  m_Renderer = nullptr;
}

PointerState SdlDevices::UiPointer() const {
  const PointerState& finger = m_Touch->pointer();
  if (finger.present || finger.down || finger.pressed || finger.released) return finger;
  return m_KeyboardMouse->pointer();
}

void SdlDevices::StartEventFrame() {
  m_KeyboardMouse->StartEventFrame();
  m_Touch->StartEventFrame();
  if (!m_Window) return;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(m_Window->sdlWindow(), &ww, &wh);
  m_KeyboardMouse->SetScreenMapping(SdlInputMaps::ScreenMapping::For(ww, wh, m_Window->width(), m_Window->height()));
  m_Touch->SetScreenSize(Vector2(m_Window->width(), m_Window->height()));
}

void SdlDevices::FocusChanged(bool focused) {
  if (focused == m_Focused) return;
  m_Focused = focused;
  Application::SetFocused(focused);
  Audio::SetPaused(!focused);
  if (focused) return;
  m_Touch->ReleaseAll();
  m_KeyboardMouse->ReleaseAll();
  // The player may not come back (a phone closes background apps): what was written is kept now.
  if (StoredSettings::IsOpen()) StoredSettings::Save();
}

void SdlDevices::HandleEvent(const SDL_Event& e) {
  m_KeyboardMouse->HandleEvent(e);
  m_Gamepads->HandleEvent(e);
  if (m_Ui) m_Ui->HandleEvent(e);
  const Vector2 screen(m_Window ? m_Window->width() : 1, m_Window ? m_Window->height() : 1);
  switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Fingers come as fractions of the window, from its top-left corner.
      const Vector2 p(e.tfinger.x * screen.x, (1 - e.tfinger.y) * screen.y);
      const auto id = static_cast<int64_t>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) m_Touch->FingerDown(id, p);
      else if (e.type == SDL_FINGERMOTION) m_Touch->FingerMove(id, p);
      else m_Touch->FingerUp(id);
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) FocusChanged(false);
      else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) FocusChanged(true);
      break;
    case SDL_APP_WILLENTERBACKGROUND: FocusChanged(false); break;
    case SDL_APP_DIDENTERFOREGROUND: FocusChanged(true); break;
    default: break;
  }
}

}  // namespace Engine
