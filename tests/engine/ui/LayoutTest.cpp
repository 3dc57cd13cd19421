/*
 * Checks how layout groups place and size their children, and how a content fitter then resizes
 * the group's own rectangle. The tests build a small hierarchy under an 800 x 600 canvas, run a
 * layout pass, and compare the resulting rectangles with sums worked out by hand. The pass is
 * either forced on one root or left to the world step, which shows that activation and text
 * changes are picked up without a request. Rectangles are only meaningful after such a pass, so
 * each expectation follows one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace Engine::Testing {
namespace {

using LayoutTest = UiFixture;

// Returns the element so that a caller can set further fields on it. The default flexible width of
// -1 stands for no flexibility.
LayoutElement* Element(SceneObject* o, float preferredWidth, float preferredHeight, float flexibleWidth = -1) {
  auto* e = o->AddComponent<LayoutElement>();
  e->m_PreferredWidth = preferredWidth;
  e->m_PreferredHeight = preferredHeight;
  e->m_FlexibleWidth = flexibleWidth;
  return e;
}

// Position of a child's rectangle inside its parent, measured from the parent's top-left corner.
Rect FromTopLeft(const RectTransform* child) {
  // The child must have a RectTransform parent, since the result is used unchecked. Both
  // rectangles are relative to their own pivots, so the child's pivot position links the two
  // spaces.
  const Rect parent = child->parentRectTransform()->rect();
  const Vector2 p = child->localPivotPosition();
  const Rect r = child->rect();
  // Layout space has y up, so the distance down is the parent's top minus the child's top. For a
  // parent top at 0 and a child top at -5 it is 5.
  return {p.x + r.x - parent.x, parent.yMax() - (p.y + r.yMax()), r.width, r.height};
}

TEST_F(LayoutTest, VerticalGroupStacksChildrenAndTheFitterSizesTheList) {
  Canvas* canvas = MakeCanvas();
  // The pivot is on the top edge, so a height change extends the list downwards. The starting
  // height of 10 is far from the expected 74, so a fitter that did nothing would fail.
  RectTransform* list = MakeRect("List", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 1}, {0, 0}, {300, 10}});
  auto* column = list->gameObject()->AddComponent<VerticalLayoutGroup>();
  // Left, right, top, bottom: the first child starts 5 down and the last ends 15 above the lower
  // edge.
  column->m_Padding = {10, 10, 5, 15};
  column->m_Spacing = 4;
  column->m_ChildForceExpandHeight = false;
  auto* fit = list->gameObject()->AddComponent<ContentSizeFitter>();
  fit->m_VerticalFit = ContentSizeFitter::FitMode::PreferredSize;

  auto child = [&](const char* name) { return world.CreateObject(name, list->transform()); };
  SceneObject* a = child("A");
  Element(a, 50, 20);
  SceneObject* hidden = child("Hidden");
  Element(hidden, 50, 100);
  hidden->SetActive(false);  // inactive children take no room
  SceneObject* b = child("B");
  Element(b, 50, 30);
  SceneObject* pinned = child("Pinned");
  // At 500 high it would dominate the totals below if it were counted.
  Element(pinned, 50, 500)->m_IgnoreLayout = true;

  LayoutRebuilder::ForceRebuildLayoutImmediate(list);
  ExpectRect(FromTopLeft(a->GetComponent<RectTransform>()), {10, 5, 280, 20});  // full width less padding
  // 29 is 5 + 20 + 4: the hidden child adds neither its height nor a second gap.
  ExpectRect(FromTopLeft(b->GetComponent<RectTransform>()), {10, 29, 280, 30});
  EXPECT_NEAR(list->rect().height, 5 + 20 + 4 + 30 + 15, 1e-3f);
  // Axis 1 is vertical, and the total includes the padding and the gap.
  EXPECT_NEAR(column->totalPreferredSize(1), 74, 1e-3f);

  // Showing the hidden child reflows on the next frame without being asked.
  hidden->SetActive(true);
  // B moves down by the shown child's 100 and one more gap: 29 + 100 + 4 = 133.
  world.Step();
  ExpectRect(FromTopLeft(b->GetComponent<RectTransform>()), {10, 133, 280, 30});
  EXPECT_NEAR(list->rect().height, 5 + 20 + 4 + 100 + 4 + 30 + 15, 1e-3f);
}

TEST_F(LayoutTest, HorizontalGroupSharesLeftoverSpaceByFlexibility) {
  Canvas* canvas = MakeCanvas();
  RectTransform* row = MakeRect("Row", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 40}});
  auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  group->m_ChildForceExpandWidth = false;
  // The cells stay 20 high in a row of 40.
  group->m_ChildForceExpandHeight = false;
  std::vector<RectTransform*> cells;
  for (float flexible : {0.0f, 1.0f, 2.0f}) {
    SceneObject* o = world.CreateObject("Cell", row->transform());
    Element(o, 50, 20, flexible);
    cells.push_back(o->GetComponent<RectTransform>());
  }
  LayoutRebuilder::ForceRebuildLayoutImmediate(row);
  // 150 left over after the preferred 3 x 50, shared 0 : 1 : 2.
  ExpectRect(FromTopLeft(cells[0]), {0, 0, 50, 20});
  // A third of 150 on top of the preferred 50 gives 100. The last cell gets 50 + 100 and ends
  // exactly at 300.
  ExpectRect(FromTopLeft(cells[1]), {50, 0, 100, 20});
  ExpectRect(FromTopLeft(cells[2]), {150, 0, 150, 20});

  // Without flexibility the children keep their preferred sizes and the group aligns them.
  for (RectTransform* c : cells) c->GetComponent<LayoutElement>()->m_FlexibleWidth = -1;
  group->m_Spacing = 10;
  group->m_ChildAlignment = TextAnchor::MiddleCenter;
  LayoutRebuilder::ForceRebuildLayoutImmediate(row);
  ExpectRect(FromTopLeft(cells[0]), {65, 10, 50, 20});  // (300 - 170) / 2 in, (40 - 20) / 2 down
  // Two cells and two gaps further on: 65 + 2 * (50 + 10) = 185.
  ExpectRect(FromTopLeft(cells[2]), {185, 10, 50, 20});

  // Too little room: children shrink from preferred towards their minimum.
  for (RectTransform* c : cells) c->GetComponent<LayoutElement>()->m_MinWidth = 20;
  // With the gaps gone, the full 90 is shared among the children.
  group->m_Spacing = 0;
  row->SetSizeDelta({90, 40});
  LayoutRebuilder::ForceRebuildLayoutImmediate(row);
  // 90 is a third of the way from the minimum total 60 to the preferred 150: each child is 20 + 30 / 3.
  EXPECT_NEAR(cells[0]->rect().width, 30, 1e-3f);
}

TEST_F(LayoutTest, ChildrenNotControlledKeepTheirSizeAndAreAligned) {
  Canvas* canvas = MakeCanvas();
  RectTransform* column = MakeRect("Column", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}});
  auto* group = column->gameObject()->AddComponent<VerticalLayoutGroup>();
  // Without control the group only positions the children, and their widths and heights stay as
  // given to MakeRect.
  group->m_ChildControlWidth = false;
  group->m_ChildControlHeight = false;
  group->m_ChildForceExpandWidth = false;
  group->m_ChildForceExpandHeight = false;
  group->m_ChildAlignment = TextAnchor::UpperRight;
  RectTransform* icon = MakeRect("Icon", column, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 30}});
  RectTransform* label = MakeRect("Label", column, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 20}});
  LayoutRebuilder::ForceRebuildLayoutImmediate(column);
  // Right alignment is worked out per child: 200 - 40 = 160 here and 200 - 120 = 80 for the label,
  // which starts below the icon's 30.
  ExpectRect(FromTopLeft(icon), {160, 0, 40, 30});
  ExpectRect(FromTopLeft(label), {80, 30, 120, 20});
}

TEST_F(LayoutTest, WrappedTextsGrowAChatListByTheirLines) {
  // The stand-in measurer: 10-unit font, 5 units a character, lines 12 apart. 100 wide holds 20 characters.
  Canvas* canvas = MakeCanvas();
  // The width is fixed at 100 and sets where lines wrap; the height starts at 0 and must come from
  // the fitter.
  RectTransform* chat = MakeRect("Chat", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 1}, {0, 0}, {100, 0}});
  auto* column = chat->gameObject()->AddComponent<VerticalLayoutGroup>();
  column->m_ChildForceExpandHeight = false;
  chat->gameObject()->AddComponent<ContentSizeFitter>()->m_VerticalFit = ContentSizeFitter::FitMode::PreferredSize;
  std::vector<Text*> lines;
  for (const char* s : {"<b>Ann</b>: hi", "<color=#FF8800>Bob</color>: this line is long enough to wrap twice over"}) {
    auto* t = world.CreateObject("Line", chat->transform())->AddComponent<Text>();
    t->m_FontSize = 10;
    t->SetText(s);
    lines.push_back(t);
  }
  world.Step();  // the UI system rebuilds what changed
  EXPECT_NEAR(lines[0]->rectTransform()->rect().height, 12, 1e-3f);
  // Breaks fall at words: "Bob: this line is" (17), "long enough to wrap" (19), "twice over" (10).
  EXPECT_NEAR(lines[1]->rectTransform()->rect().height, 36, 1e-3f);  // tags are not measured: 3 lines
  EXPECT_NEAR(chat->rect().height, 48, 1e-3f);

  // Wraps after "a message that now" (18), so this line grows from 12 to 24 and the chat to 24 +
  // 36 = 60.
  lines[0]->SetText("a message that now takes two");  // 28 characters
  world.Step();
  EXPECT_NEAR(chat->rect().height, 60, 1e-3f);
}

}  // namespace
}  // namespace Engine::Testing
