#pragma once
// The renderer as an engine system: in the Render phase of every windowed frame it draws each enabled
// camera (render-texture cameras first, then the screen's in ascending depth), with the shadow map of
// the directional light, then the overlays (UI), then takes a queued screenshot and presents. At the
// start of the frame it reads the window's events.
//
//   auto window = Engine::Window::Create(settings);          // null: no display or no GL 3.3
//   if (window) Engine::Application::AddSystem(std::make_shared<Engine::ForwardRenderer>(window));
//
// Headless runs add no renderer: the components exist and their maths works; nothing is drawn.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/render/FrameStats.h"

namespace Engine {

class Camera;
class GlBackend;
class OverlayRenderer;
class RenderQueue;
class Window;

class ForwardRenderer final : public EngineSystem {
 public:
  explicit ForwardRenderer(std::shared_ptr<Window> window);
  ~ForwardRenderer() override;

  /// Last of the Render phase (after UI layout and audio): it presents the frame.
  int Order() const override { return 1000; }
  const char* SystemName() const override { return "Render"; }
  void BeginFrame() override;
  void Render() override;
  void Shutdown() override;

  /// The shaders compiled and the window is open.
  bool ready() const;
  Window* window() const { return m_Window.get(); }
  /// The renderer running now (null headless).
  static ForwardRenderer* current();

  /// Draws `camera` into its target texture now, outside the frame (an icon made on first use), and
  /// with `rgbaBottomUp` reads the picture back (rows bottom to top). False without a target texture or
  /// when the renderer is not ready. The screen's framebuffer is bound again afterwards.
  bool RenderCameraNow(Camera& camera, std::vector<uint8_t>* rgbaBottomUp);

  void AddOverlay(std::shared_ptr<OverlayRenderer> overlay);
  void RemoveOverlay(const std::shared_ptr<OverlayRenderer>& overlay);

  /// Writes the next presented frame to a PNG (Screenshot::Capture calls this).
  void RequestScreenshot(std::string path) { m_ScreenshotPath = std::move(path); }

  /// Waits for the GPU each frame so that the driver's time can be told apart (--frame-stats).
  void SetMeasureDriver(bool on) { m_MeasureDriver = on; }
  const FrameStats& stats() const { return m_Stats; }
  void ResetStats() { m_Stats = {}; }

 private:
  void DrawCamera(Camera& camera, int screenWidth, int screenHeight, double& gather, double& submit);

  std::shared_ptr<Window> m_Window;
  std::unique_ptr<GlBackend> m_Backend;
  std::unique_ptr<RenderQueue> m_Queue, m_ShadowQueue;
  std::vector<std::shared_ptr<OverlayRenderer>> m_Overlays;
  std::vector<Camera*> m_Cameras;
  std::string m_ScreenshotPath;
  std::vector<uint8_t> m_Pixels;
  bool m_MeasureDriver = false;
  FrameStats m_Stats;
};

}  // namespace Engine
