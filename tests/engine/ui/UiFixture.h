#pragma once
// A headless world with the UI system, an 800 x 600 screen and helpers to build small UIs.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/EngineTestWorld.h"

namespace Engine::Testing {

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Canvas::SetScreenSize({800, 600});
    TextMeasure::Set(nullptr);
    LayoutRebuilder::Clear();
    Application::AddSystem(std::make_shared<UiSystem>());
  }
  void TearDown() override {
    LayoutRebuilder::Clear();
    Canvas::SetScreenSize({1920, 1080});
  }

  /// A screen canvas at one canvas unit per pixel.
  Canvas* MakeCanvas(const char* name = "Canvas", int sortingOrder = 0) {
    auto* c = world.CreateObject(name)->AddComponent<Canvas>();
    c->m_ScaleMode = Canvas::ScaleMode::ConstantPixelSize;
    c->m_ScaleFactor = 1;
    c->m_SortingOrder = sortingOrder;
    return c;
  }

  struct Layout {
    Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, position{0, 0}, size{100, 100};
  };
  RectTransform* MakeRect(const char* name, Component* parent, const Layout& l) {
    SceneObject* o = world.CreateObject(name, parent ? parent->transform() : nullptr);
    RectTransform* rt = RectTransform::Of(o);
    rt->m_AnchorMin = l.anchorMin;
    rt->m_AnchorMax = l.anchorMax;
    rt->m_Pivot = l.pivot;
    rt->m_AnchoredPosition = l.position;
    rt->m_SizeDelta = l.size;
    return rt;
  }
  /// Stretched over the whole parent.
  RectTransform* MakeFill(const char* name, Component* parent) {
    return MakeRect(name, parent, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  }

  EngineTestWorld world;
};

inline void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

/// World corners as a rectangle (lower-left corner and size), for elements without rotation.
inline Rect WorldRect(const RectTransform* rt) {
  Vector3 c[4];
  rt->GetWorldCorners(c);
  return Rect(c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y);
}

}  // namespace Engine::Testing
