#pragma once
// Scrolling a scroll view once its content has been laid out: the position is set a frame later (after
// a list that was just filled has its size), then the view's layout is rebuilt at once.
namespace Engine {
class ScrollRect;
}

namespace Toolkit {

class UIExtensions {
 public:
  UIExtensions() = delete;
  /// Next frame: sets the view's normalised horizontal position [Limit: 0 (left) .. 1 (right)] and
  /// rebuilds its layout. Runs as a routine of the scroll view (it dies with the view).
  static void SetHorizontalScrollPosition(Engine::ScrollRect* scrollView, float position);
  /// Next frame: sets the view's normalised vertical position [Limit: 0 (bottom) .. 1 (top)] and
  /// rebuilds its layout.
  static void SetVerticalScrollPosition(Engine::ScrollRect* scrollView, float position);
};

}  // namespace Toolkit
