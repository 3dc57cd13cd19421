#include "engine/render/Window.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/GlApi.h"
#include "engine/render/Screen.h"

namespace Engine {
namespace {
Window* g_Current = nullptr;
}

Window* Window::current() { return g_Current; }

std::shared_ptr<Window> Window::Create(const WindowSettings& settings) {
  if (g_Current) {
    Log::Error("A window is already open; the game has one window");
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error("No window: the video system cannot start ({})", SDL_GetError());
    return nullptr;
  }
  SDL_GL_ResetAttributes();
  if (settings.gles) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  // Screen::SetFullScreen before the window opened counts as asking for full screen.
  const bool fullScreen = settings.fullScreen || Screen::fullScreen();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  std::shared_ptr<Window> w(new Window());
  w->m_Settings = settings;
  w->m_Window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 std::max(1, settings.width), std::max(1, settings.height), flags);
  if (!w->m_Window) {
    Log::Error("No window: {}", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  w->m_Context = SDL_GL_CreateContext(w->m_Window);
  if (!w->m_Context) {
    Log::Error("No {} context: {}", settings.gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core", SDL_GetError());
    SDL_DestroyWindow(w->m_Window);
    w->m_Window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->m_Window, w->m_Context);
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  w->m_Gles = settings.gles;
  auto str = [](GLenum e) {
    const GLubyte* s = glGetString(e);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
  };
  w->m_GlVersion = str(GL_VERSION);
  w->m_GlRenderer = str(GL_RENDERER);
  if (major * 10 + minor < (settings.gles ? 30 : 33)) {
    Log::Error("No window: the context is {} ({}); the renderer needs {}", w->m_GlVersion, w->m_GlRenderer,
               settings.gles ? "OpenGL ES 3.0" : "OpenGL 3.3");
    return nullptr;  // the destructor closes it
  }
  g_Current = w.get();
  w->m_Pacer.SetFrameCap(settings.frameCap);
  w->RefreshDisplayRate();
  w->SetVsync(settings.vsync);
  w->RefreshSize();
  if (fullScreen) w->SetFullScreen(true);
  Screen::WindowFullScreenChanged(w->m_FullScreen);
  Log::Info("Window {} x {}: {} on {}", w->m_Width, w->m_Height, w->m_GlVersion, w->m_GlRenderer);
  return w;
}

Window::~Window() {
  if (g_Current == this) g_Current = nullptr;
  if (m_Context) SDL_GL_DeleteContext(m_Context);
  if (m_Window) {
    SDL_DestroyWindow(m_Window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

void Window::RefreshSize() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(m_Window, &w, &h);
  w = std::max(1, w);
  h = std::max(1, h);
  if (w == m_Width && h == m_Height) return;
  const bool first = m_Width == 0;
  m_Width = w;
  m_Height = h;
  Screen::WindowResized(m_Width, m_Height);
  if (!first) Log::Info("Window {} x {}{}", m_Width, m_Height, m_FullScreen ? " (full screen)" : "");
}

void Window::SetFullScreen(bool value) {
  if (value == m_FullScreen) return;
  // Desktop full screen as a borderless window over the whole display, placed by the game itself.
  // SDL's own desktop full screen leaves the placing to a window manager: without one (a virtual
  // display) the window kept its size while SDL reported the display's, so a frame of one size was
  // drawn into a window of the other, and leaving it never gave the old size back.
  if (value) {
    const int display = std::max(0, SDL_GetWindowDisplayIndex(m_Window));
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(display, &bounds) != 0) {
      Log::Warning("Full screen could not be entered: {}", SDL_GetError());
      return;
    }
    SDL_GetWindowPosition(m_Window, &m_WindowedX, &m_WindowedY);
    SDL_GetWindowSize(m_Window, &m_WindowedWidth, &m_WindowedHeight);
    SDL_SetWindowBordered(m_Window, SDL_FALSE);
    SDL_SetWindowPosition(m_Window, bounds.x, bounds.y);
    SDL_SetWindowSize(m_Window, bounds.w, bounds.h);
  } else {
    SDL_SetWindowBordered(m_Window, SDL_TRUE);
    SDL_SetWindowSize(m_Window, m_WindowedWidth, m_WindowedHeight);
    SDL_SetWindowPosition(m_Window, m_WindowedX, m_WindowedY);
  }
  m_FullScreen = value;
  Screen::WindowFullScreenChanged(value);
  RefreshSize();
}

void Window::SetSize(int width, int height) {
  SDL_SetWindowSize(m_Window, std::max(1, width), std::max(1, height));
  RefreshSize();
}

void Window::RefreshDisplayRate() {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(m_Window);
  m_Pacer.SetDisplayRate(display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0);
}

void Window::SetVsync(bool value) {
  m_Settings.vsync = value;
  // Adaptive vsync first (tears instead of halving the rate when a frame is late), then plain.
  bool accepted = value && SDL_GL_SetSwapInterval(-1) == 0;
  if (!accepted) {
    const bool set = SDL_GL_SetSwapInterval(value ? 1 : 0) == 0;
    accepted = value && set;
    if (value && !set) Log::Info("Vsync is not available ({}); the frame cap paces the frames", SDL_GetError());
  }
  m_Pacer.SetVsync(value, accepted);
}

int Window::effectiveFrameCap() const {
  return m_Settings.uncapped ? 0 : m_Pacer.Cap(Application::targetFrameRate());
}

void Window::PumpEvents() {
  if (m_PumpedFrame == Time::frameCount()) return;
  m_PumpedFrame = Time::frameCount();
  // The drawable size is read every frame as well: a size change need not come with an event.
  RefreshSize();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        m_CloseRequested = true;
        Application::Quit();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) RefreshSize();
        if (e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) RefreshDisplayRate();
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          m_CloseRequested = true;
          Application::Quit();
        }
        break;
      case SDL_KEYDOWN:
        if (!e.key.repeat && (e.key.keysym.sym == SDLK_F11 ||
                              (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT) != 0)))
          ToggleFullScreen();
        break;
      default: break;
    }
    events.Invoke(e);
  }
}

void Window::Present() {
  SDL_GL_SwapWindow(m_Window);
  const uint64_t freq = SDL_GetPerformanceFrequency();
  if (m_LastPresent != 0) {
    const double seconds = static_cast<double>(SDL_GetPerformanceCounter() - m_LastPresent) / static_cast<double>(freq);
    if (m_Pacer.OnSwap(seconds))
      Log::Info("Vsync is not in force (a frame every {:.1f} ms); frames are capped at {} a second, the display's rate",
                seconds * 1000, m_Pacer.displayRate());
  }
  const int cap = effectiveFrameCap();
  if (cap > 0 && m_LastPresent != 0) {
    const uint64_t due = m_LastPresent + freq / static_cast<uint64_t>(cap);
    for (uint64_t now = SDL_GetPerformanceCounter(); now < due; now = SDL_GetPerformanceCounter()) {
      const uint64_t ms = (due - now) * 1000 / freq;
      if (ms > 1) SDL_Delay(static_cast<Uint32>(ms - 1));
    }
  }
  m_LastPresent = SDL_GetPerformanceCounter();
}

}  // namespace Engine
