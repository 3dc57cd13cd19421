// Scrolling a view a frame later, once its content has been laid out.
#include "toolkit/UIExtensions.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "tests/toolkit/ToolkitTestWorld.h"
#include "toolkit/TransformExtensions.h"

namespace ToolkitTest {
namespace {

using Engine::RectTransform;
using Engine::ScrollRect;

class UIExtensionsTest : public ToolkitFixture {
 protected:
  // A 100 x 100 view over content 400 x 400 that starts at its top left.
  ScrollRect* MakeView() {
    Engine::SceneObject* viewObject = world.CreateObject("Chat");
    auto* view = viewObject->AddComponent<ScrollRect>();
    view->rectTransform()->SetSizeDelta({100, 100});
    Engine::SceneObject* contentObject = world.CreateObject("Content", viewObject->transform());
    RectTransform* content = RectTransform::Of(contentObject);
    content->SetSizeDelta({400, 400});
    view->m_Content = content;
    view->SetNormalizedPosition({0, 1});
    return view;
  }
};

TEST_F(UIExtensionsTest, ThePositionIsSetInTheNextFrame) {
  ScrollRect* view = MakeView();
  ASSERT_NEAR(view->verticalNormalizedPosition(), 1.0f, 1e-4f);
  ASSERT_NEAR(view->horizontalNormalizedPosition(), 0.0f, 1e-4f);

  Toolkit::UIExtensions::SetVerticalScrollPosition(view, 0.25f);
  Toolkit::UIExtensions::SetHorizontalScrollPosition(view, 1.0f);
  EXPECT_NEAR(view->verticalNormalizedPosition(), 1.0f, 1e-4f);  // not yet
  EXPECT_NEAR(view->horizontalNormalizedPosition(), 0.0f, 1e-4f);
  world.Step();
  EXPECT_NEAR(view->verticalNormalizedPosition(), 0.25f, 1e-4f);
  EXPECT_NEAR(view->horizontalNormalizedPosition(), 1.0f, 1e-4f);
}

TEST_F(UIExtensionsTest, AViewDestroyedBeforeTheNextFrameIsLeftAlone) {
  ScrollRect* view = MakeView();
  Toolkit::UIExtensions::SetVerticalScrollPosition(view, 0.0f);
  Engine::DestroyImmediate(view->gameObject());
  world.Step(2);  // the routine died with the view
  Engine::LogCapture log;
  Toolkit::UIExtensions::SetVerticalScrollPosition(nullptr, 0.0f);
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "missing scroll view"));
}

// The lists of the chat and the report window clear themselves through their UI rectangle.
TEST_F(UIExtensionsTest, AUiRectangleClearsItsChildren) {
  ScrollRect* view = MakeView();
  Engine::Ref<RectTransform> content(view->m_Content);
  Toolkit::TransformExtensions::DestroyChildren(view->rectTransform());
  world.Step();
  EXPECT_FALSE(content);
  EXPECT_EQ(view->transform()->childCount(), 0);
}

}  // namespace
}  // namespace ToolkitTest
