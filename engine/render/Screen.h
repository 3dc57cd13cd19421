#pragma once
// The screen the game draws to [Units: pixels]. One size for the whole engine: the window sets it as
// it opens and resizes, and it is the size the UI canvases lay out against (Canvas::screenSize), so
// cameras and UI always agree. Headless runs keep 1920 x 1080 unless a test sets another.
namespace Engine {

class Screen {
 public:
  Screen() = delete;
  static int width();
  static int height();
  /// Headless runs and tests: the size cameras and canvases use. With a window open, asks the window to
  /// take that size (the size changes once the window reports it).
  static void SetResolution(int width, int height);
  static bool fullScreen();
  /// Asks the window to enter or leave full screen; remembered for the next window when none is open.
  static void SetFullScreen(bool value);

 private:
  friend class Window;
  /// The window's drawable size after it opened or changed.
  static void WindowResized(int width, int height);
  static void WindowFullScreenChanged(bool value);
};

}  // namespace Engine
