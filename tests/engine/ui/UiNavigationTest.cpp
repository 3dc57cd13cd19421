// Moving the keyboard / gamepad focus: the widgets a window offers, the nearest one in a direction, and
// reading order for Tab, on a small form laid out like the game's windows (a row of buttons under a
// column of rows, one of them off to the side).
#include <map>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiNavigation.h"
#include "tests/engine/ui/UiFixture.h"

namespace Engine::Testing {
namespace {

using UiNavigation::Direction;

class UiNavigationTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    canvas = MakeCanvas();
    //   top       (300, 500)
    //   middle    (300, 400)            side (700, 430)
    //   left (100, 100)  centre (300, 100)  right (500, 100)
    for (auto [name, at] : std::vector<std::pair<const char*, Vector2>>{{"top", {300, 500}}, {"middle", {300, 400}},
                                                                         {"side", {700, 430}}, {"left", {100, 100}},
                                                                         {"centre", {300, 100}}, {"right", {500, 100}}}) {
      RectTransform* rt = MakeRect(name, canvas, {{0, 0}, {0, 0}, {0.5f, 0.5f}, at, {120, 60}});
      buttons[name] = rt->gameObject()->AddComponent<Button>();
    }
    UiNavigation::Collect(canvas->transform(), all);
  }
  Selectable* B(const char* name) { return buttons[name]; }

  Canvas* canvas = nullptr;
  std::map<std::string, Button*> buttons;
  std::vector<Selectable*> all;
};

TEST_F(UiNavigationTest, TheNearestWidgetThatWayWinsAndNothingLiesBeyondTheEdge) {
  ASSERT_EQ(all.size(), 6u);
  struct Case {
    const char* from;
    Direction direction;
    const char* to;  // null: nothing that way
  };
  const Case cases[] = {
      {"centre", Direction::Left, "left"},   {"centre", Direction::Right, "right"}, {"left", Direction::Left, nullptr},
      {"centre", Direction::Up, "middle"},   {"middle", Direction::Up, "top"},      {"top", Direction::Up, nullptr},
      {"middle", Direction::Down, "centre"}, {"right", Direction::Up, "middle"},    {"middle", Direction::Right, "side"},
      {"side", Direction::Left, "middle"},   {"top", Direction::Down, "middle"},
  };
  for (const Case& c : cases) {
    Selectable* got = UiNavigation::Find(B(c.from), all, c.direction);
    EXPECT_EQ(got, c.to ? B(c.to) : nullptr) << c.from << " " << static_cast<int>(c.direction);
  }
  EXPECT_EQ(UiNavigation::Find(nullptr, all, Direction::Down), all.front()) << "no focus yet: the first widget";
}

TEST_F(UiNavigationTest, TabGoesInReadingOrderAndWraps) {
  std::vector<const char*> order;
  Selectable* s = nullptr;
  for (int i = 0; i < 7; ++i) {
    s = UiNavigation::Next(s, all, false);
    for (auto& [name, b] : buttons)
      if (b == s) order.push_back(name.c_str());
  }
  EXPECT_EQ(std::vector<std::string>(order.begin(), order.end()),
            (std::vector<std::string>{"top", "side", "middle", "left", "centre", "right", "top"}));
  EXPECT_EQ(UiNavigation::Next(B("top"), all, true), B("right")) << "Shift+Tab wraps backwards";
}

TEST_F(UiNavigationTest, OnlyWidgetsThatCanTakeInputAreOffered) {
  B("left")->SetInteractable(false);
  B("top")->gameObject()->SetActive(false);
  RectTransform* group = MakeRect("group", canvas, {});
  group->gameObject()->AddComponent<CanvasGroup>()->m_Interactable = false;
  MakeRect("inside", group, {})->gameObject()->AddComponent<Button>();
  UiNavigation::Collect(canvas->transform(), all);
  EXPECT_EQ(all.size(), 4u);
  for (Selectable* s : all) EXPECT_TRUE(s->IsInteractable()) << s->gameObject()->name();
}

}  // namespace
}  // namespace Engine::Testing
