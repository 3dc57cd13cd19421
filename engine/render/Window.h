#pragma once
// The game's window and its OpenGL context (SDL2). Desktop: OpenGL 3.3 core with a 24-bit depth
// buffer; the same code asks for OpenGL ES 3.0 where that is the API (Android), and the renderer's
// shaders compile for either.
//
// Events: PumpEvents() reads SDL's queue once per frame (the renderer calls it at the start of the
// frame). It handles what belongs to the window (resize, close, Alt+Enter / F11 for full screen) and
// passes every event to the `events` listeners, so an SDL input source reads the same events instead
// of polling the queue itself.
#include <memory>
#include <string>

#include <SDL2/SDL.h>

#include "engine/core/Delegate.h"
#include "engine/render/FramePacer.h"

namespace Engine {

struct WindowSettings {
  std::string title = "Lift";
  /// Client size when windowed. [Units: pixels]
  int width = 1280;
  int height = 720;
  bool fullScreen = false;
  bool resizable = true;
  /// Swap in step with the display.
  bool vsync = true;
  /// Most frames per second: FramePacer::kCapDisplay (the display's rate whenever vsync is not in
  /// force), FramePacer::kCapOff (Application::targetFrameRate applies then) or 30..300.
  int frameCap = FramePacer::kCapDisplay;
  /// No frame cap at all, whatever SetFrameCap says later (scripted captures run as fast as they can).
  bool uncapped = false;
  /// OpenGL ES 3.0 instead of OpenGL 3.3 core.
  bool gles = false;
  /// Created hidden (tests that only read pixels back).
  bool hidden = false;
};

class Window {
 public:
  /// Opens a window with a current GL context; null (logged) when there is no display or no GL 3.3.
  static std::shared_ptr<Window> Create(const WindowSettings& settings);
  /// The open window (null when none).
  static Window* current();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Drawable size [Units: pixels].
  int width() const { return m_Width; }
  int height() const { return m_Height; }
  bool fullScreen() const { return m_FullScreen; }
  void SetFullScreen(bool value);
  void ToggleFullScreen() { SetFullScreen(!m_FullScreen); }
  /// Resizes the windowed client area.
  void SetSize(int width, int height);
  bool vsync() const { return m_Settings.vsync; }
  void SetVsync(bool value);
  /// The player's cap as set (see WindowSettings::frameCap).
  int frameCap() const { return m_Pacer.frameCap(); }
  void SetFrameCap(int cap) { m_Pacer.SetFrameCap(cap); }
  /// The cap the next frame is held to, in frames per second (0: none).
  int effectiveFrameCap() const;
  /// Vsync asked for, accepted by the driver and seen to pace the swaps.
  bool vsyncInForce() const { return m_Pacer.vsyncInForce(); }
  /// The display's refresh rate (60 when it does not say). [Units: frames per second]
  int displayRate() const { return m_Pacer.displayRate(); }
  bool isGles() const { return m_Gles; }
  /// GL_VERSION and GL_RENDERER of the context.
  const std::string& glVersion() const { return m_GlVersion; }
  const std::string& glRenderer() const { return m_GlRenderer; }

  /// Reads the event queue (once per frame number; later calls in the same frame do nothing).
  void PumpEvents();
  /// Every SDL event PumpEvents read, after the window handled its own.
  Signal<const SDL_Event&> events;
  /// The close button or a quit event was seen (Application::Quit is called too).
  bool closeRequested() const { return m_CloseRequested; }

  /// Shows the frame: swaps the buffers, then waits out the frame cap.
  void Present();

  SDL_Window* sdlWindow() const { return m_Window; }
  SDL_GLContext glContext() const { return m_Context; }

 private:
  Window() = default;
  void RefreshSize();
  void RefreshDisplayRate();

  WindowSettings m_Settings;
  SDL_Window* m_Window = nullptr;
  SDL_GLContext m_Context = nullptr;
  int m_Width = 0, m_Height = 0;
  // Where the window stood before full screen, to give it back.
  int m_WindowedX = SDL_WINDOWPOS_CENTERED, m_WindowedY = SDL_WINDOWPOS_CENTERED;
  int m_WindowedWidth = 1280, m_WindowedHeight = 720;
  bool m_FullScreen = false;
  bool m_Gles = false;
  bool m_CloseRequested = false;
  int m_PumpedFrame = -1;
  uint64_t m_LastPresent = 0;
  FramePacer m_Pacer;
  std::string m_GlVersion, m_GlRenderer;
};

}  // namespace Engine
