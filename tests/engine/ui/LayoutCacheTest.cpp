// The kept layout follows every input it depends on. Each case builds two identical UIs, asks the first
// for its whole layout (so every element keeps one), changes both the same way, and expects the first,
// asked again, to answer exactly what the second computes from scratch: rectangles, pivot positions,
// parent rectangles and world corners of every element, bit for bit. World corners also depend on the
// Transforms an earlier layout wrote (a canvas that stops being a root screen canvas keeps the position
// and scale it was last given, and so does an object that loses its RectTransform), so the cases that
// leave such a Transform behind compare the layout only.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/engine/ui/UiFixture.h"

namespace Engine::Testing {
namespace {

// A component that has nothing to do with layout.
class Tag : public Component {
  ENGINE_TYPE(Tag)
};

// Mode (not UI) > HUD (screen canvas scaled from 1920 x 1080) > Panel (stretched, inset) > Row (along
// the panel's top) > Leaf (a point-anchored box); Side is a second panel to move things into.
struct Hud {
  SceneObject* mode = nullptr;
  Canvas* canvas = nullptr;
  RectTransform* hud = nullptr;
  RectTransform* panel = nullptr;
  RectTransform* row = nullptr;
  RectTransform* leaf = nullptr;
  RectTransform* side = nullptr;
  std::vector<RectTransform*> all() const {
    std::vector<RectTransform*> out;
    for (RectTransform* rt : {hud, panel, row, leaf, side})
      if (rt) out.push_back(rt);
    return out;
  }
};

class LayoutCacheTest : public UiFixture {
 protected:
  Hud Build(const std::string& tag) {
    Hud h;
    h.mode = world.CreateObject("Mode" + tag);
    h.canvas = world.CreateObject("HUD" + tag, h.mode->transform())->AddComponent<Canvas>();
    h.canvas->m_ScaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
    h.canvas->m_ReferenceResolution = {1920, 1080};
    h.canvas->m_MatchWidthOrHeight = 0.5f;
    h.hud = h.canvas->rectTransform();
    h.panel = MakeRect("Panel", h.canvas, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {5, -5}, {-40, -60}});
    h.row = MakeRect("Row", h.panel, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-20, 90}});
    h.leaf = MakeRect("Leaf", h.row, {{0.25f, 0.5f}, {0.25f, 0.5f}, {0.2f, 0.7f}, {12, -3}, {64, 32}});
    h.side = MakeRect("Side", h.canvas, {{1, 0}, {1, 1}, {1, 0.5f}, {-8, 0}, {300, -100}});
    return h;
  }

  struct Snapshot {
    std::vector<uint32_t> bits;
  };
  static void Add(Snapshot& s, float f) { s.bits.push_back(std::bit_cast<uint32_t>(f)); }
  static Snapshot Take(const Hud& h, bool corners = true) {
    Snapshot s;
    for (const RectTransform* rt : h.all()) {
      const Rect r = rt->rect();
      for (float f : {r.x, r.y, r.width, r.height}) Add(s, f);
      const Vector2 p = rt->localPivotPosition();
      Add(s, p.x);
      Add(s, p.y);
      const Rect parent = rt->parentRect();
      for (float f : {parent.x, parent.y, parent.width, parent.height}) Add(s, f);
      if (!corners) continue;
      Vector3 world[4];
      rt->GetWorldCorners(world);
      for (const Vector3& c : world) {
        Add(s, c.x);
        Add(s, c.y);
        Add(s, c.z);
      }
    }
    return s;
  }
};

TEST_F(LayoutCacheTest, AKeptLayoutAnswersWhatAFreshOneComputesAfterEveryKindOfChange) {
  struct Case {
    const char* what;
    std::function<void(Hud&, EngineTestWorld&)> change;
    bool moves = true;  // whether the change moves anything at all
    bool corners = true;  // false: a Transform written before the change stays (see above)
  };
  const Case cases[] = {
      // The element's own fields, written directly and through the setters.
      {"leaf anchorMin written", [](Hud& h, EngineTestWorld&) { h.leaf->m_AnchorMin = {0.1f, 0.2f}; }},
      {"leaf anchorMax written", [](Hud& h, EngineTestWorld&) { h.leaf->m_AnchorMax = {0.9f, 0.6f}; }},
      {"leaf sizeDelta written", [](Hud& h, EngineTestWorld&) { h.leaf->m_SizeDelta = {10, 300}; }},
      {"leaf pivot written", [](Hud& h, EngineTestWorld&) { h.leaf->m_Pivot = {1, 0}; }},
      {"leaf anchoredPosition written", [](Hud& h, EngineTestWorld&) { h.leaf->m_AnchoredPosition = {-40, 17}; }},
      {"leaf pivot set to a negative zero", [](Hud& h, EngineTestWorld&) { h.leaf->SetPivot({-0.0f, 0.7f}); }},
      {"leaf setters", [](Hud& h, EngineTestWorld&) {
         h.leaf->SetAnchorMin({0, 0});
         h.leaf->SetAnchorMax({1, 1});
         h.leaf->SetSizeDelta({-4, -4});
         h.leaf->SetAnchoredPosition({2, 2});
       }},
      {"leaf inset from the parent's top edge",
       [](Hud& h, EngineTestWorld&) { h.leaf->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 6, 20); }},
      // The parents' fields reach everything below them.
      {"panel sizeDelta written", [](Hud& h, EngineTestWorld&) { h.panel->m_SizeDelta = {-400, -10}; }},
      {"panel anchors written", [](Hud& h, EngineTestWorld&) {
         h.panel->m_AnchorMin = {0.5f, 0};
         h.panel->m_AnchorMax = {0.5f, 0.5f};
       }},
      {"panel moved", [](Hud& h, EngineTestWorld&) { h.panel->SetAnchoredPosition({300, -200}); }},
      {"panel pivot written", [](Hud& h, EngineTestWorld&) { h.panel->m_Pivot = {0, 0}; }},
      {"row offsets", [](Hud& h, EngineTestWorld&) {
         h.row->SetOffsetMin({10, -80});
         h.row->SetOffsetMax({-30, 0});
       }},
      // The screen and the canvas's scaling.
      {"screen resized", [](Hud&, EngineTestWorld&) { Canvas::SetScreenSize({1280, 1024}); }},
      {"constant pixel size", [](Hud& h, EngineTestWorld&) {
         h.canvas->m_ScaleMode = Canvas::ScaleMode::ConstantPixelSize;
         h.canvas->m_ScaleFactor = 1.5f;
       }},
      {"reference resolution", [](Hud& h, EngineTestWorld&) { h.canvas->m_ReferenceResolution = {1280, 720}; }},
      {"match width or height", [](Hud& h, EngineTestWorld&) { h.canvas->m_MatchWidthOrHeight = 1; }},
      {"world-space canvas", [](Hud& h, EngineTestWorld&) { h.canvas->m_RenderMode = Canvas::RenderMode::WorldSpace; },
       true, false},
      // The hierarchy.
      {"leaf moved under the side panel",
       [](Hud& h, EngineTestWorld&) { h.leaf->transform()->SetParent(h.side->transform(), false); }},
      {"row moved under the side panel",
       [](Hud& h, EngineTestWorld&) { h.row->transform()->SetParent(h.side->transform(), false); }},
      {"panel taken off the canvas",
       [](Hud& h, EngineTestWorld&) { h.panel->transform()->SetParent(h.mode->transform(), false); }},
      {"panel to the scene root", [](Hud& h, EngineTestWorld&) { h.panel->transform()->SetParent(nullptr, false); }},
      {"a canvas above makes the HUD a nested canvas",
       [](Hud& h, EngineTestWorld&) { h.mode->AddComponent<Canvas>()->m_RenderMode = Canvas::RenderMode::WorldSpace; },
       true, false},
      {"a component above that is not a canvas", [](Hud& h, EngineTestWorld&) { h.mode->AddComponent<Tag>(); }, false},
      {"the HUD's parent gains a canvas parent", [](Hud& h, EngineTestWorld& w) {
         SceneObject* outer = w.CreateObject("Outer");
         outer->AddComponent<Canvas>();
         h.mode->transform()->SetParent(outer->transform(), false);
       },
       true, false},
      {"the canvas above is destroyed again", [](Hud& h, EngineTestWorld& w) {
         Canvas* above = h.mode->AddComponent<Canvas>();
         above->m_RenderMode = Canvas::RenderMode::WorldSpace;
         Take(h);  // the HUD is nested while it exists
         Destroy(above);
         w.Step();
       }},
      {"a canvas above is only asked to be destroyed", [](Hud& h, EngineTestWorld&) {
         Canvas* above = h.mode->AddComponent<Canvas>();
         above->m_RenderMode = Canvas::RenderMode::WorldSpace;
         Take(h);
         Destroy(above);
       }},
      {"the panel's RectTransform destroyed: what is below it lays out in an empty rectangle",
       [](Hud& h, EngineTestWorld& w) {
         Destroy(h.panel);
         h.panel = nullptr;
         w.Step();
       },
       true, false},
      // Activation does not change a layout; a hidden branch answers as before once shown again.
      {"panel hidden and shown", [](Hud& h, EngineTestWorld& w) {
         h.panel->gameObject()->SetActive(false);
         w.Step();
         h.panel->gameObject()->SetActive(true);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Canvas::SetScreenSize({800, 600});
    Hud kept = Build("Kept");
    Hud fresh = Build("Fresh");
    Take(kept);  // every element keeps its layout, and its Transform is written
    const Snapshot before = Take(kept, c.corners);
    c.change(kept, world);
    c.change(fresh, world);
    const Snapshot after = Take(kept, c.corners);
    EXPECT_EQ(after.bits, Take(fresh, c.corners).bits);
    if (c.moves) {
      EXPECT_NE(after.bits, before.bits) << "the change moves something";
    }
    // Asked again with nothing changed, it answers the same.
    EXPECT_EQ(Take(kept, c.corners).bits, after.bits);
    Destroy(kept.mode);
    Destroy(fresh.mode);
    world.Step();
  }
}

}  // namespace
}  // namespace Engine::Testing
