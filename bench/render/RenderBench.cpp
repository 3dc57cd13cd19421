// The CPU side of drawing one view, headless (no GPU is involved in any of these):
//   - QueueBuild: RenderQueue::Build over 2,000 mesh renderers spread over a 200 x 200 m floor, the
//     camera seeing about a fifth of them, beside the same culling done by walking the scene for
//     renderers (what the registry saves). Reports both, their ratio, and the build against a budget
//     of 0.5 ms per view.
//   - ShadowQueueBuild: the same for the light's shadow view (casters only).
//   - LabelRebuild: a 3D label whose text changes every frame (a countdown) rebuilding its glyph quads.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/ShadowCascade.h"
#include "engine/render/TextMesh.h"

namespace {

using namespace Engine;
using Clock = std::chrono::steady_clock;

constexpr int kRenderers = 2000;
constexpr double kBudgetMicroseconds = 500.0;

struct World {
  World() {
    Application::Initialize(ApplicationOptions{});
    SceneManager::CreateScene("Bench");
    std::shared_ptr<Material> materials[4];
    for (auto& m : materials) m = std::make_shared<Material>();
    for (int i = 0; i < kRenderers; ++i) {
      SceneObject* o = SceneObject::Create("Prop");
      // A 45 x 45 grid, 4.5 m apart, over about 200 x 200 m.
      o->transform()->SetPosition(Vector3((i % 45) * 4.5f - 100, 0.5f, (i / 45) * 4.5f - 100));
      o->AddComponent<MeshFilter>()->SetPrimitive(i % 3 ? PrimitiveType::Cube : PrimitiveType::Sphere);
      o->AddComponent<MeshRenderer>()->SetSharedMaterial(materials[i % 4]);
    }
    SceneObject* eye = SceneObject::Create("Camera");
    eye->transform()->SetPosition({0, 2, -40});
    eye->transform()->SetEulerAngles({10, 20, 0});
    camera = eye->AddComponent<Camera>();
    camera->SetFarClipPlane(120);
  }
  ~World() {
    Application::Shutdown();
    SceneManager::UnloadAll();
  }
  Camera* camera = nullptr;
};

// The same culling and collecting as RenderQueue::Build, but finding renderers by walking the scene.
size_t WalkAndCull(const RenderView& view, std::vector<DrawItem>& out) {
  out.clear();
  for (MeshRenderer* r : FindObjectsOfType<MeshRenderer>()) {
    Vector3 c;
    float radius;
    if (!r->GetWorldSphere(c, radius) || !view.frustum.IntersectsSphere(c, radius)) continue;
    r->Collect(view, out);
  }
  return out.size();
}

void QueueBuild(benchmark::State& state) {
  World world;
  const RenderView view = RenderView::FromCamera(*world.camera, 16.0f / 9.0f);
  RenderQueue queue;
  std::vector<DrawItem> walked;
  double queueSeconds = 0, walkSeconds = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    queue.Build(view);
    auto t1 = Clock::now();
    benchmark::DoNotOptimize(WalkAndCull(view, walked));
    auto t2 = Clock::now();
    queueSeconds += std::chrono::duration<double>(t1 - t0).count();
    walkSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["drawn"] = queue.stats().drawn;
  state.counters["culled"] = queue.stats().frustumCulled;
  state.counters["queue_us"] = queueSeconds * 1e6 / n;
  state.counters["scene_walk_us"] = walkSeconds * 1e6 / n;
  state.counters["walk_over_queue"] = walkSeconds / std::max(queueSeconds, 1e-12);
  state.counters["budget_us"] = kBudgetMicroseconds;
  state.counters["budget_ratio"] = queueSeconds * 1e6 / n / kBudgetMicroseconds;
}
BENCHMARK(QueueBuild)->Unit(benchmark::kMicrosecond);

void ShadowQueueBuild(benchmark::State& state) {
  World world;
  const ShadowCascade cascade =
      ShadowCascade::Fit(*world.camera, 16.0f / 9.0f, glm::normalize(Vector3(0.4f, -1, 0.3f)), 40, 2048);
  RenderQueue queue;
  for (auto _ : state) queue.Build(cascade.view);
  state.counters["casters"] = static_cast<double>(queue.opaque().size());
}
BENCHMARK(ShadowQueueBuild)->Unit(benchmark::kMicrosecond);

void LabelRebuild(benchmark::State& state) {
  World world;
  if (!Font::Default()) {
    state.SkipWithError("Noto Sans is not installed");
    return;
  }
  SceneObject* o = SceneObject::Create("Countdown");
  auto* label = o->AddComponent<TextMesh>();
  label->SetFontSize(32);
  int frame = 0;
  label->SetText("00:00");
  label->GetMesh();  // the atlas is baked once, outside the measured loop
  for (auto _ : state) {
    const int seconds = 599 - (frame++ % 600);
    label->SetText(std::to_string(seconds / 60) + ":" + std::to_string(seconds % 60 / 10) +
                   std::to_string(seconds % 10) + " until the doors close");
    benchmark::DoNotOptimize(label->GetMesh());
  }
}
BENCHMARK(LabelRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
