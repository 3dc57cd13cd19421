#include "engine/render/ForwardRenderer.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GlApi.h"
#include "engine/render/GlBackend.h"
#include "engine/render/Light.h"
#include "engine/render/OverlayRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screenshot.h"
#include "engine/render/ShadowCascade.h"
#include "engine/render/Window.h"

namespace Engine {
namespace {

ForwardRenderer* g_Current = nullptr;

// The renderer measures its own work with the steady clock; no game logic reads it.
using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Drops the alpha and scales the colour by `k`, which carries the sun's intensity.
Vector3 Rgb(const Color& c, float k = 1) { return Vector3(c.r, c.g, c.b) * k; }

}  // namespace

ForwardRenderer::ForwardRenderer(std::shared_ptr<Window> window)
    : m_Window(std::move(window)),
      m_Backend(std::make_unique<GlBackend>()),
      m_Queue(std::make_unique<RenderQueue>()),
      m_ShadowQueue(std::make_unique<RenderQueue>()) {
  if (!m_Window) {
    Log::Error("The renderer needs a window: nothing will be drawn");
    return;
  }
  if (!m_Backend->Initialize(m_Window->isGles())) {
    Log::Error("The renderer could not start: nothing will be drawn");
    return;
  }
  // Comes last, so a renderer that failed to start never becomes the current one.
  g_Current = this;
}

ForwardRenderer::~ForwardRenderer() { Shutdown(); }

ForwardRenderer* ForwardRenderer::current() { return g_Current; }

bool ForwardRenderer::ready() const { return m_Window && m_Backend && m_Backend->ready(); }

void ForwardRenderer::Shutdown() {
  // Only the current renderer clears the pointer; shutting down an older one leaves its successor
  // in place. The destructor calls this method too, so it can run twice.
  if (g_Current == this) g_Current = nullptr;
  if (m_Backend) m_Backend->Shutdown();
  m_Overlays.clear();
}

void ForwardRenderer::AddOverlay(std::shared_ptr<OverlayRenderer> overlay) {
  // Null and an overlay already in the list are ignored, so no overlay draws twice in a frame.
  if (!overlay || std::find(m_Overlays.begin(), m_Overlays.end(), overlay) != m_Overlays.end()) return;
  m_Overlays.push_back(std::move(overlay));
  // The stable sort keeps overlays of equal order in the order they were added.
  std::stable_sort(m_Overlays.begin(), m_Overlays.end(),
                   [](const auto& a, const auto& b) { return a->OverlayOrder() < b->OverlayOrder(); });
}

void ForwardRenderer::RemoveOverlay(const std::shared_ptr<OverlayRenderer>& overlay) {
  m_Overlays.erase(std::remove(m_Overlays.begin(), m_Overlays.end(), overlay), m_Overlays.end());
}

void ForwardRenderer::BeginFrame() {
  if (m_Window) m_Window->PumpEvents();
}

void ForwardRenderer::DrawCamera(Camera& camera, int screenWidth, int screenHeight, double& gather, double& submit) {
  int tw = screenWidth, th = screenHeight;
  const RenderTexture* target = camera.targetTexture().get();
  m_Backend->BindTarget(target, tw, th);
  const Vector4 rect = camera.pixelRect();
  // pixelRect() is at least 1 x 1, so this cannot divide by zero.
  const float aspect = rect.z / rect.w;

  auto t0 = Clock::now();
  const RenderView view = RenderView::FromCamera(camera, aspect);
  m_Queue->Build(view);

  LightingState light;
  // Without a sun only the ambient colour is set here, and no shadow queue is built.
  light.ambient = Rgb(RenderSettings::ambientLight());
  Light* sun = Light::sun();
  ShadowCascade cascade;
  if (sun) {
    light.direction = SafeNormalize(sun->direction());
    light.color = Rgb(sun->color(), sun->intensity());
    // Shadows of zero strength would not be seen, so the second queue and the shadow pass are
    // skipped.
    if (sun->shadows() != Light::LightShadows::None && sun->shadowStrength() > 0) {
      const int size = RenderSettings::shadowMapSize();
      cascade = ShadowCascade::Fit(camera, aspect, light.direction, RenderSettings::shadowDistance(), size);
      // A caster must be on a layer that both masks hold: 0b0110 and 0b0011 leave only layer 1. It
      // must be set before the queue is built from this view.
      cascade.view.cullingMask = camera.cullingMask() & sun->cullingMask();
      m_ShadowQueue->Build(cascade.view);
      light.shadows = true;
      light.softShadows = sun->shadows() == Light::LightShadows::Soft;
      light.shadowStrength = sun->shadowStrength();
      light.lightViewProjection = cascade.view.viewProjection;
      // The size of a shadow map texel in texture coordinates, 1/2048 for a map of 2048.
      light.shadowTexel = 1.0f / size;
      // The offset grows with the ground a texel covers: texels of 0.05 world units and a bias of
      // 2 give 0.1.
      light.shadowNormalOffset = cascade.texelWorldSize * sun->m_ShadowBias;
    }
  }
  auto t1 = Clock::now();
  gather += Seconds(t0, t1);

  if (light.shadows) {
    m_Backend->RenderShadowMap(m_ShadowQueue->opaque(), light.lightViewProjection, RenderSettings::shadowMapSize(),
                               m_Stats);
    // The shadow pass draws into its own map, so the camera's target is bound again before the
    // view begins.
    m_Backend->BindTarget(target, tw, th);
  }
  // The code BeginView takes: 0 for SolidColor, 1 for Depth, 2 for Nothing.
  const int clear = camera.clearFlags() == Camera::ClearFlags::SolidColor ? 0
                    : camera.clearFlags() == Camera::ClearFlags::Depth   ? 1
                                                                          : 2;
  m_Backend->BeginView(rect, clear, camera.backgroundColor());
  // Opaque items come first, so that transparent ones blend over a finished picture.
  m_Backend->DrawItems(m_Queue->opaque(), view, light, false, m_Stats);
  m_Backend->DrawItems(m_Queue->transparent(), view, light, true, m_Stats);
  submit += Seconds(t1, Clock::now());

  const RenderQueueStats& qs = m_Queue->stats();
  // Counts the camera's own queue only; objects gathered for shadows are not included.
  m_Stats.renderersDrawn += qs.drawn;
  m_Stats.renderersCulled += qs.layerCulled + qs.frustumCulled;
}

bool ForwardRenderer::RenderCameraNow(Camera& camera, std::vector<uint8_t>* rgbaBottomUp) {
  if (!ready() || !camera.targetTexture()) return false;
  // No new rendered frame is begun: what the frame's own cameras saw stays marked visible.
  double gather = 0, submit = 0;
  DrawCamera(camera, m_Window->width(), m_Window->height(), gather, submit);
  if (rgbaBottomUp) {
    const RenderTexture& target = *camera.targetTexture();
    m_Backend->ReadPixels(target.width(), target.height(), *rgbaBottomUp);
  }
  m_Backend->BindScreen(m_Window->width(), m_Window->height());
  return true;
}

void ForwardRenderer::Render() {
  if (!ready()) return;
  double gather = 0, submit = 0;
  const int w = m_Window->width(), h = m_Window->height();

  // The screen starts black: parts no camera covers stay black, as does a frame without cameras.
  auto clearStart = Clock::now();
  m_Backend->BindScreen(w, h);
  glClearColor(0, 0, 0, 1);
  // glClear leaves the depth buffer alone while depth writes are off, so they are turned on first
  // in case earlier drawing disabled them.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  auto start = Clock::now();
  submit += Seconds(clearStart, start);
  RenderQueue::BeginFrame();

  // Render-texture cameras first (their pictures may be shown by the others), then by depth; equal
  // depths keep the order the cameras were enabled in.
  m_Cameras.assign(Camera::allCameras().begin(), Camera::allCameras().end());
  // Sorts the renderer's copy, since the shared list must keep its enable order. A texture camera
  // of depth 5 still draws before a screen camera of depth -1.
  std::stable_sort(m_Cameras.begin(), m_Cameras.end(), [](const Camera* a, const Camera* b) {
    const bool ta = a->targetTexture() != nullptr, tb = b->targetTexture() != nullptr;
    if (ta != tb) return ta;
    return a->depth() < b->depth();
  });
  gather += Seconds(start, Clock::now());
  for (Camera* cam : m_Cameras) DrawCamera(*cam, w, h, gather, submit);

  auto t0 = Clock::now();
  m_Backend->BindScreen(w, h);
  // Loops over a copy, so an overlay may add or remove overlays while it draws; the copy also
  // keeps each one alive until the loop ends.
  for (const auto& overlay : std::vector<std::shared_ptr<OverlayRenderer>>(m_Overlays)) overlay->RenderOverlay(w, h);
  submit += Seconds(t0, Clock::now());

  // Done after the overlays, so they are in the picture, and before Present(), after which the
  // back buffer's content is no longer certain.
  if (!m_ScreenshotPath.empty()) {
    m_Backend->BindScreen(w, h);
    m_Backend->ReadPixels(w, h, m_Pixels);
    const bool ok = Screenshot::WritePng(m_ScreenshotPath, w, h, m_Pixels);
    Screenshot::SetResult(ok ? Screenshot::Result::Written : Screenshot::Result::Failed);
    if (ok) Log::Info("Screenshot {} x {} written to {}", w, h, m_ScreenshotPath);
    // Cleared after a failure too, so one request makes one attempt.
    m_ScreenshotPath.clear();
  }

  auto d0 = Clock::now();
  // With m_MeasureDriver set, the time Finish() takes counts as driver time along with Present().
  if (m_MeasureDriver) m_Backend->Finish();
  m_Window->Present();
  m_Stats.driverSeconds += Seconds(d0, Clock::now());
  m_Stats.gatherSeconds += gather;
  m_Stats.submitSeconds += submit;
  // Driver time is left out: 4 ms of gathering and 6 ms of submitting count as 10 ms, however long
  // Present() takes.
  m_Stats.worstCpuSeconds = std::max(m_Stats.worstCpuSeconds, gather + submit);
  ++m_Stats.frames;
}

}  // namespace Engine
