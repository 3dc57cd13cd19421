// One headless frame of the in-match HUD's UI work, shaped like the game's: a screen canvas under a
// plain mode object, a dozen panels and labels, the goal markers (three targets, placed by the
// OffScreenIndicator every frame) and the twenty flying coins of a finish window's reward, moved
// through their layout. Variants: everything moving (the camera turns, the player walks, the coins fly),
// everything still (what a frame costs when nothing on screen changes), and one layout question asked
// of an element deep in the tree. The program prints the ratios after the table.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "app/TypeRegistration.h"
#include "bench/support/RatioReporter.h"
#include "character/BaseCharacter.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/OffScreenIndicator.h"
#include "ui/UICoinAnimation.h"

namespace {

using namespace Engine;

// The game's marker: the on-screen image, the border arrow and the distance label.
const char* const kMarker = R"({"$type": "Template", "root": {
  "name": "Marker",
  "components": [
    {"$type": "RectTransform", "m_SizeDelta": [72, 72]},
    {"$type": "Indicator", "m_Text": {"$ref": 3}, "m_Arrow": {"$ref": 2}, "m_Image": {"$ref": 1}}
  ],
  "children": [
    {"id": 1, "name": "Image", "components": [{"$type": "RectTransform", "m_SizeDelta": [56, 56]}, {"$type": "Image"}]},
    {"id": 2, "name": "Arrow", "components": [{"$type": "RectTransform", "m_SizeDelta": [64, 32]}, {"$type": "Image"}]},
    {"name": "Distance", "components": [
      {"$type": "RectTransform", "m_AnchoredPosition": [0, -50], "m_SizeDelta": [160, 36]},
      {"$type": "Text", "id": 3, "m_FontSize": 26}]}
  ]}})";

RectTransform* Panel(const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 size) {
  RectTransform* rt = RectTransform::Of(SceneObject::Create(name, parent));
  rt->SetAnchorMin(anchorMin);
  rt->SetAnchorMax(anchorMax);
  rt->SetSizeDelta(size);
  return rt;
}

Text* Label(const char* name, Transform* parent, const char* text) {
  auto* t = SceneObject::Create(name, parent)->AddComponent<Text>();
  t->m_FontSize = 28;
  t->SetText(text);
  return t;
}

struct Hud {
  Camera* camera = nullptr;
  SceneObject* player = nullptr;
  Framework::UI::OffScreenIndicator* markers = nullptr;
  std::vector<SceneObject*> coins;
  RectTransform* deepest = nullptr;
  int frame = 0;
};

Hud& TheHud() {
  static Hud theHud = [] {
    Hud h;
    Application::Initialize({});
    Lift::RegisterAllTypes();
    SceneManager::CreateScene("Bench");
    Screen::SetResolution(1920, 1080);
    Canvas::SetScreenSize({1920, 1080});

    SceneObject* cameraObject = SceneObject::Create("Camera");
    cameraObject->SetTag("MainCamera");
    h.camera = cameraObject->AddComponent<Camera>();
    h.player = SceneObject::Create("Player");
    h.player->transform()->SetPosition({0, 0, -2});
    auto* character = h.player->AddComponent<Controller::Character::BaseCharacter>();

    // The mode object holds the HUD canvas, as the elevator mode's template does.
    SceneObject* mode = SceneObject::Create("Mode");
    SceneObject* hudObject = SceneObject::Create("HUD", mode->transform());
    hudObject->AddComponent<Canvas>();
    Transform* hud = hudObject->transform();

    RectTransform* top = Panel("Top", hud, {0, 1}, {1, 1}, {0, 120});
    auto* row = top->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->m_Spacing = 12;
    Label("Timer", top->transform(), "01:23");
    Label("Lift", top->transform(), "Lift in 12");
    Label("Floor", top->transform(), "Floor 3");
    RectTransform* tasks = Panel("Tasks", hud, {0, 0.5f}, {0, 0.5f}, {320, 80});
    Label("Label", tasks->transform(), "Machines 1/3");
    RectTransform* back = Panel("BarBack", tasks->transform(), {0, 0}, {1, 0}, {0, 16});
    Panel("Bar", back->transform(), {0, 0}, {0.3f, 1}, {0, 0})->gameObject()->AddComponent<Image>();
    RectTransform* powerUps = Panel("PowerUps", hud, {1, 0}, {1, 0}, {400, 200});
    for (const char* name : {"Speed", "Jump"}) {
      RectTransform* button = Panel(name, powerUps->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {160, 160});
      button->gameObject()->AddComponent<Image>();
      RectTransform* timer = Panel("Timer", button->transform(), {0, 0}, {1, 1}, {0, 0});
      Label("Text", timer->transform(), "5");
      h.deepest = timer;
    }

    // The goal markers.
    RectTransform* indicatorRect = Panel("OffScreenIndicator", hud, {0, 0}, {1, 1}, {0, 0});
    h.markers = indicatorRect->gameObject()->AddComponent<Framework::UI::OffScreenIndicator>();
    h.markers->Start();
    h.markers->OnAttachCharacter(character);
    auto marker = std::make_shared<Template>();
    marker->Parse(nlohmann::json::parse(kMarker), "bench marker");
    const Vector3 goals[] = {{-8, 0, 12}, {30, 1, 4}, {0, 2, -15}};
    for (const Vector3& at : goals) {
      Transform* goal = SceneObject::Create("Goal")->transform();
      goal->SetPosition(at);
      h.markers->SetTarget(goal, {0, 1, 0}, marker);
    }

    // The finish window's coins in flight.
    SceneObject* ui = SceneObject::Create("UI");
    SceneObject* gameUi = SceneObject::Create("GameUI", ui->transform());
    gameUi->AddComponent<Canvas>()->SetSortingOrder(20);
    RectTransform* window = Panel("FinishWindow", gameUi->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 700});
    RectTransform* placement = Panel("CoinPlacement", window->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100});
    for (int i = 0; i < Framework::UI::UICoinAnimation::kCoinCount; ++i) {
      RectTransform* coin = Panel("Coin", placement->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {48, 48});
      coin->gameObject()->AddComponent<Image>();
      h.coins.push_back(coin->gameObject());
    }
    LayoutRebuilder::RebuildDirty();
    return h;
  }();
  return theHud;
}

// What a frame does on the HUD: the markers follow the view, the coins move, the layouts that changed
// are rebuilt.
void Frame(Hud& h, bool moving) {
  if (moving) {
    ++h.frame;
    const float t = static_cast<float>(h.frame % 600) / 600.0f;
    h.camera->transform()->SetRotation(Euler(0, 360 * t, 0));
    h.player->transform()->SetPosition({t * 4, 0, -2});
  }
  h.markers->Update();
  for (size_t i = 0; i < h.coins.size(); ++i) {
    const float t = static_cast<float>((h.frame + static_cast<int>(i) * 7) % 120) / 120.0f;
    Framework::UI::UICoinAnimation::SetWorldPosition(h.coins[i], {760 + 400 * t, 340 + 300 * t, 0});
  }
  LayoutRebuilder::RebuildDirty();
}

void BM_HudFrameMoving(benchmark::State& state) {
  Hud& h = TheHud();
  for (auto _ : state) Frame(h, true);
}
BENCHMARK(BM_HudFrameMoving);

void BM_HudFrameStill(benchmark::State& state) {
  Hud& h = TheHud();
  for (auto _ : state) Frame(h, false);
}
BENCHMARK(BM_HudFrameStill);

void BM_DeepElementLayout(benchmark::State& state) {
  Hud& h = TheHud();
  for (auto _ : state) {
    benchmark::DoNotOptimize(h.deepest->rect());
    benchmark::DoNotOptimize(h.deepest->localPivotPosition());
  }
}
BENCHMARK(BM_DeepElementLayout);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  LiftBench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("BM_HudFrameMoving", "BM_HudFrameStill");
  benchmark::Shutdown();
  return 0;
}
