// The UI layout's per-frame cost on a chat of 100 wrapped lines: an idle frame (change detection
// only, what every frame pays) beside a full rebuild every frame (what it saves), and a frame where one
// line changed. The program prints the ratios after the table.
#include <benchmark/benchmark.h>

#include "bench/support/RatioReporter.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace Engine;

struct Chat {
  RectTransform* content = nullptr;
  std::vector<Text*> lines;
};

Chat& TheChat() {
  static Chat chat = [] {
    Chat c;
    Application::Initialize({});
    SceneManager::CreateScene("Bench");
    Canvas::SetScreenSize({1280, 720});
    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* content = SceneObject::Create("Content", canvas->transform());
    c.content = RectTransform::Of(content);
    c.content->m_AnchorMin = {0, 1};
    c.content->m_AnchorMax = {0, 1};
    c.content->m_Pivot = {0, 1};
    c.content->m_SizeDelta = {400, 0};
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    column->m_Spacing = 4;
    column->m_ChildForceExpandHeight = false;
    content->AddComponent<ContentSizeFitter>()->m_VerticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 100; ++i) {
      auto* t = SceneObject::Create("Line", content->transform())->AddComponent<Text>();
      t->m_FontSize = 18;
      t->SetText("<b>Player" + std::to_string(i) + "</b>: <color=#FFCC00>sent a gift</color> and says hello to everyone");
      c.lines.push_back(t);
    }
    LayoutRebuilder::RebuildDirty();
    return c;
  }();
  return chat;
}

void BM_LayoutIdleFrame(benchmark::State& state) {
  TheChat();
  for (auto _ : state) LayoutRebuilder::RebuildDirty();
}
BENCHMARK(BM_LayoutIdleFrame);

void BM_LayoutFullRebuildEveryFrame(benchmark::State& state) {
  Chat& chat = TheChat();
  for (auto _ : state) LayoutRebuilder::ForceRebuildLayoutImmediate(chat.content);
}
BENCHMARK(BM_LayoutFullRebuildEveryFrame);

void BM_LayoutOneLineChanged(benchmark::State& state) {
  Chat& chat = TheChat();
  int n = 0;
  for (auto _ : state) {
    // Every pass over the lines flips them, so each iteration really changes one.
    chat.lines[static_cast<size_t>(n % 100)]->SetText((n / 100) % 2 ? "short" : "a somewhat longer line that wraps onto two");
    ++n;
    LayoutRebuilder::RebuildDirty();
  }
}
BENCHMARK(BM_LayoutOneLineChanged);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  LiftBench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("BM_LayoutFullRebuildEveryFrame", "BM_LayoutIdleFrame");
  reporter.PrintRatio("BM_LayoutOneLineChanged", "BM_LayoutIdleFrame");
  benchmark::Shutdown();
  return 0;
}
