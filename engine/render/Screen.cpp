/*
 * Answers size queries from the UI canvas and passes requests to the open window, if there is one.
 */
#include "engine/render/Screen.h"

#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"

namespace Engine {
namespace {
bool g_FullScreen = false;
}

int Screen::width() { return static_cast<int>(Canvas::screenSize().x); }
int Screen::height() { return static_cast<int>(Canvas::screenSize().y); }

void Screen::SetResolution(int width, int height) {
  if (Window* w = Window::current()) {
    w->SetSize(width, height);
    // The canvas is left alone here; WindowResized updates it once the window reports its real
    // size.
    return;
  }
  Canvas::SetScreenSize(Vector2(std::max(1, width), std::max(1, height)));
}

bool Screen::fullScreen() { return g_FullScreen; }

void Screen::SetFullScreen(bool value) {
  // Stored even without a window, so fullScreen() returns the request.
  g_FullScreen = value;
  if (Window* w = Window::current()) w->SetFullScreen(value);
}

void Screen::WindowResized(int width, int height) { Canvas::SetScreenSize(Vector2(width, height)); }
void Screen::WindowFullScreenChanged(bool value) { g_FullScreen = value; }

}  // namespace Engine
