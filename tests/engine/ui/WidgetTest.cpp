/*
 * Exercises buttons, toggles, toggle groups, input fields and images by building them in code
 * under a canvas and calling them directly, with no simulated pointer or keyboard. Listeners are
 * lambdas that record what they hear into locals of the test, so the checks cover both a widget's
 * state and the notifications it sent. Later steps in a test build on the state left by earlier
 * ones, so their order matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

namespace Engine::Testing {
namespace {

using WidgetTest = UiFixture;

TEST_F(WidgetTest, ButtonClicksOnlyWhenInteractable) {
  struct Case {
    const char* what;
    // Gets the panel as well as the button, because a click can be blocked by state on the button
    // itself or by state inherited from its parent.
    std::function<void(Button*, SceneObject* panel)> setUp;
    bool clicks;
  };
  const Case cases[] = {
      {"interactable", [](Button*, SceneObject*) {}, true},
      {"not interactable", [](Button* b, SceneObject*) { b->SetInteractable(false); }, false},
      {"component disabled", [](Button* b, SceneObject*) { b->SetEnabled(false); }, false},
      {"object inactive", [](Button* b, SceneObject*) { b->gameObject()->SetActive(false); }, false},
      {"parent inactive", [](Button*, SceneObject* panel) { panel->SetActive(false); }, false},
      {"canvas group not interactable",
       [](Button*, SceneObject* panel) { panel->AddComponent<CanvasGroup>()->m_Interactable = false; }, false},
      {"disabled canvas group is ignored",
       [](Button*, SceneObject* panel) {
         // The group would block the click, but a disabled component must have no say, so this
         // case expects the click to go through.
         auto* g = panel->AddComponent<CanvasGroup>();
         g->m_Interactable = false;
         g->SetEnabled(false);
       },
       true},
  };
  Canvas* canvas = MakeCanvas();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RectTransform* panel = MakeFill("Panel", canvas);
    auto* button = world.CreateObject("Play", panel->transform())->AddComponent<Button>();
    int clicks = 0;
    // The listener refers to a local of this pass, so the button must not be clicked once the pass
    // is over.
    button->onClick.Add(Delegate<void()>::Lambda(nullptr, [&] { ++clicks; }));
    c.setUp(button, panel->gameObject());
    EXPECT_EQ(button->Click(), c.clicks);
    // The second click shows the outcome is repeatable: 2 calls in total when allowed, 0 when
    // blocked.
    button->Click();
    EXPECT_EQ(clicks, c.clicks ? 2 : 0);
    Destroy(panel->gameObject());
    world.Step();
  }
}

TEST_F(WidgetTest, ToggleNotifiesOnlyRealChangesAndNotWhenAskedNotTo) {
  Canvas* canvas = MakeCanvas();
  auto* toggle = world.CreateObject("Sound", canvas->transform())->AddComponent<Toggle>();
  std::vector<bool> heard;
  toggle->onValueChanged.Add(Delegate<void(bool)>::Lambda(nullptr, [&](bool v) { heard.push_back(v); }));
  EXPECT_TRUE(toggle->isOn());
  toggle->SetIsOnWithoutNotify(false);  // restoring a saved setting: silent
  EXPECT_FALSE(toggle->isOn());
  EXPECT_TRUE(heard.empty());
  toggle->SetIsOn(false);  // no change: silent
  EXPECT_TRUE(heard.empty());
  toggle->SetIsOn(true);
  EXPECT_TRUE(toggle->Click());
  // SetIsOn(true) reported true and the click flipped it back to false; the silent restore and the
  // call without a change left no entry.
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
  toggle->SetInteractable(false);
  EXPECT_FALSE(toggle->Click());
  EXPECT_FALSE(toggle->isOn());
}

TEST_F(WidgetTest, ToggleGroupKeepsOneOn) {
  Canvas* canvas = MakeCanvas();
  auto* group = world.CreateObject("Tabs", canvas->transform())->AddComponent<ToggleGroup>();
  std::vector<Toggle*> tabs;
  std::vector<std::string> heard;
  for (const char* name : {"Skins", "Coins", "Gifts"}) {
    SceneObject* o = world.CreateObject(name, group->transform());
    // Built detached so that the on state and the group are set before the toggle joins its
    // object. Only the first tab starts on, since the list is still empty then.
    auto t = std::make_unique<Toggle>();
    t->m_IsOn = tabs.empty();
    t->m_Group = group;
    auto* toggle = static_cast<Toggle*>(o->AttachComponent(std::move(t)));
    // The name is captured by value because the loop variable moves on; the listener is added
    // after attaching, so the log covers only later changes.
    toggle->onValueChanged.Add(Delegate<void(bool)>::Lambda(
        nullptr, [&heard, name](bool v) { heard.push_back(std::string(name) + (v ? " on" : " off")); }));
    tabs.push_back(toggle);
  }
  EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{tabs[0]});

  tabs[2]->Click();
  EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{tabs[2]});
  // The tab that loses its place reports before the one that takes it.
  EXPECT_EQ(heard, (std::vector<std::string>{"Skins off", "Gifts on"}));

  heard.clear();
  tabs[2]->Click();  // the one on cannot be switched off
  tabs[2]->SetIsOn(false);
  EXPECT_TRUE(tabs[2]->isOn());
  EXPECT_TRUE(heard.empty());

  tabs[1]->SetIsOnWithoutNotify(true);  // silent, but still exclusive
  EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{tabs[1]});
  EXPECT_TRUE(heard.empty());

  // The same click on the active tab that was refused above now leaves the group with none on.
  group->m_AllowSwitchOff = true;
  tabs[1]->Click();
  EXPECT_FALSE(group->AnyTogglesOn());

  // A toggle that leaves the group (disabled) no longer takes part.
  tabs[0]->gameObject()->SetActive(false);
  // Three tabs joined and one was deactivated, which leaves two.
  EXPECT_EQ(group->toggles().size(), 2u);
}

TEST_F(WidgetTest, InputFieldSubmitRaisesEndEditWithTheLimitedText) {
  Canvas* canvas = MakeCanvas();
  SceneObject* o = world.CreateObject("Chat", canvas->transform());
  auto* field = o->AddComponent<InputField>();
  auto* shown = world.CreateObject("Text", o->transform())->AddComponent<Text>();
  field->m_TextComponent = shown;
  field->SetCharacterLimit(5);
  std::vector<std::string> changed, ended;
  field->onValueChanged.Add(Delegate<void(std::string)>::Lambda(nullptr, [&](std::string s) { changed.push_back(s); }));
  field->onEndEdit.Add(Delegate<void(std::string)>::Lambda(nullptr, [&](std::string s) { ended.push_back(s); }));

  // The text is cut before anyone hears of it: 11 characters come in, and the label and both
  // events get the first 5.
  EXPECT_TRUE(field->Submit("hello world"));
  EXPECT_EQ(field->text(), "hello");
  EXPECT_EQ(shown->text(), "hello");
  EXPECT_EQ(changed, std::vector<std::string>{"hello"});
  EXPECT_EQ(ended, std::vector<std::string>{"hello"});

  // The limit counts characters, not bytes; a single line drops line breaks.
  field->Submit("Привет, мир");
  // These five letters take ten bytes in UTF-8, so a limit counted in bytes would have stopped in
  // the middle of the third letter.
  EXPECT_EQ(field->text(), "Приве");
  // Zero means no limit: the eight characters of the next result would not fit into the earlier 5.
  field->SetCharacterLimit(0);
  field->Submit("two\nlines");
  EXPECT_EQ(field->text(), "twolines");
  // Submitting the same text again ends the edit again without a value change.
  changed.clear();
  ended.clear();
  field->Submit("twolines");
  EXPECT_TRUE(changed.empty());
  EXPECT_EQ(ended, std::vector<std::string>{"twolines"});

  // Focus and leaving the field.
  ended.clear();
  field->ActivateInputField();
  EXPECT_TRUE(field->isFocused());
  field->SetText("typed");
  field->DeactivateInputField();
  EXPECT_EQ(ended, std::vector<std::string>{"typed"});

  field->SetInteractable(false);
  EXPECT_FALSE(field->Submit("ignored"));
  EXPECT_EQ(field->text(), "typed");
  // Still the one entry from leaving the field, so the refused submit raised nothing.
  EXPECT_EQ(ended.size(), 1u);
}

TEST_F(WidgetTest, ImageFillAmountIsClamped) {
  Canvas* canvas = MakeCanvas();
  auto* bar = world.CreateObject("Timer", canvas->transform())->AddComponent<Image>();
  bar->SetType(Image::Type::Filled);
  for (auto [set, read] : {std::pair{0.25f, 0.25f}, {-1.0f, 0.0f}, {3.0f, 1.0f}, {1.0f, 1.0f}}) {
    bar->SetFillAmount(set);
    EXPECT_EQ(bar->fillAmount(), read) << set;
  }
  bar->m_FillAmount = 7;  // written directly, as a file might: still read clamped
  // The getter has to clamp by itself here, as the 7 never passed through SetFillAmount.
  EXPECT_EQ(bar->fillAmount(), 1);
  EXPECT_NE(bar->rectTransform(), nullptr);  // every widget gets its RectTransform
}

}  // namespace
}  // namespace Engine::Testing
