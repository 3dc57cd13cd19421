#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiFixture.h"

namespace Engine::Testing {
namespace {

class ScrollRectTest : public UiFixture {
 protected:
  // A 200 x 300 view in the middle of the screen with content anchored to its top, as wide as the view.
  void Build(float contentHeight) {
    Canvas* canvas = MakeCanvas();
    view = MakeRect("Scroll", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 300}});
    scroll = view->gameObject()->AddComponent<ScrollRect>();
    content = MakeRect("Content", view, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, contentHeight}});
    scroll->m_Content = content;
    scroll->onValueChanged.Add(Delegate<void(Vector2)>::Lambda(nullptr, [this](Vector2 v) { heard.push_back(v); }));
  }
  RectTransform* view = nullptr;
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
  std::vector<Vector2> heard;
};

TEST_F(ScrollRectTest, VerticalPositionMovesTheContentAndIsClamped) {
  Build(1000);  // 700 more than the view shows
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);  // starts at the top
  struct Case {
    float set, read, contentY;
  };
  for (Case c : {Case{0, 0, 700}, Case{0.5f, 0.5f, 350}, Case{2, 1, 0}, Case{-3, 0, 700}, Case{0.25f, 0.25f, 525}}) {
    SCOPED_TRACE(c.set);
    scroll->SetVerticalNormalizedPosition(c.set);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.read, 1e-4f);
    EXPECT_NEAR(content->anchoredPosition().y, c.contentY, 1e-3f);
  }
  EXPECT_EQ(heard.size(), 5u);
  EXPECT_NEAR(heard.back().y, 0.25f, 1e-4f);

  // At the bottom, the content's lower edge is on the view's lower edge.
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(WorldRect(content).y, WorldRect(view).y, 1e-3f);

  // As wide as the view: nothing to scroll sideways.
  heard.clear();
  scroll->SetHorizontalNormalizedPosition(1);
  EXPECT_EQ(content->anchoredPosition().x, 0);
  EXPECT_TRUE(heard.empty());
}

TEST_F(ScrollRectTest, WheelScrollsWithinTheContent) {
  Build(1000);
  scroll->SetVerticalNormalizedPosition(0);
  scroll->Scroll({0, 1});  // wheel up: towards the top, 20 units a step
  EXPECT_NEAR(content->anchoredPosition().y, 680, 1e-3f);
  scroll->Scroll({0, 100});
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
  scroll->m_Vertical = false;
  scroll->Scroll({0, -5});
  EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
}

TEST_F(ScrollRectTest, ContentSmallerThanTheViewDoesNotScroll) {
  Build(100);
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_EQ(content->anchoredPosition().y, 0);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(scroll->verticalNormalizedPosition(), 0);
}

TEST_F(ScrollRectTest, AGrowingListScrollsToItsRealEnd) {
  // A chat: the content sizes itself to its lines; lines added this frame must count before scrolling.
  Build(0);
  auto* column = content->gameObject()->AddComponent<VerticalLayoutGroup>();
  column->m_ChildForceExpandHeight = false;
  auto* fit = content->gameObject()->AddComponent<ContentSizeFitter>();
  fit->m_VerticalFit = ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 20; ++i) {
    auto* line = world.CreateObject("Line", content->transform())->AddComponent<LayoutElement>();
    line->m_PreferredHeight = 30;
  }
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(content->rect().height, 600, 1e-3f);
  EXPECT_NEAR(content->anchoredPosition().y, 300, 1e-3f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
}

}  // namespace
}  // namespace Engine::Testing
