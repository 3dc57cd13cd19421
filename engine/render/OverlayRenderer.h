#pragma once
// A pass drawn over the finished 3D image of the screen: the UI renderer plugs in here. Overlays run
// after every camera, in ascending OverlayOrder(), with the screen bound and a full-screen viewport;
// they leave GL state as they like (the 3D pass sets all it needs each frame).
namespace Engine {

class OverlayRenderer {
 public:
  virtual ~OverlayRenderer() = default;
  /// [width, height: the screen's drawable size in pixels]
  virtual void RenderOverlay(int width, int height) = 0;
  virtual int OverlayOrder() const { return 0; }
};

}  // namespace Engine
