// The UI's ImGui frame run headless: the pointer reaches the topmost widget, buttons click on release,
// states tint their graphic, scroll views follow drags and the wheel, text fields edit through ImGui's
// InputText. Draw lists are read back to see what was drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <SDL2/SDL_scancode.h>

#include "engine/data/AssetIO.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/imgui/ImGuiUi.h"
#include "engine/ui/imgui/UiGeometry.h"
#include "tests/engine/ui/UiFixture.h"

namespace Engine::Testing {
namespace {

PointerState At(Vector2 p) {
  PointerState s;
  s.present = true;
  s.position = s.pressPosition = p;
  return s;
}
PointerState Click(Vector2 p) {
  PointerState s = At(p);
  s.pressed = s.released = true;
  return s;
}
PointerState Press(Vector2 p) {
  PointerState s = At(p);
  s.pressed = s.down = true;
  return s;
}
PointerState Held(Vector2 p) {
  PointerState s = At(p);
  s.down = true;
  return s;
}
PointerState Release(Vector2 p) {
  PointerState s = At(p);
  s.released = true;
  return s;
}

ImU32 U32(const Color& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

// Colours of the vertices drawn exactly at a point (ImGui space).
std::vector<ImU32> ColoursAt(const ImDrawData* d, Vector2 p) {
  std::vector<ImU32> out;
  for (int l = 0; l < d->CmdListsCount; ++l)
    for (const ImDrawVert& v : d->CmdLists[l]->VtxBuffer)
      if (std::abs(v.pos.x - p.x) < 0.01f && std::abs(v.pos.y - p.y) < 0.01f) out.push_back(v.col);
  return out;
}
bool Drawn(const ImDrawData* d, Vector2 p, const Color& c) {
  const auto cols = ColoursAt(d, p);
  return std::find(cols.begin(), cols.end(), U32(c)) != cols.end();
}

class UiInteractionTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    ImGuiUiSettings s;
    s.scanAssetsForGlyphs = false;
    ui = std::make_unique<ImGuiUi>(s);
    canvas = MakeCanvas();
  }
  void TearDown() override {
    ui.reset();
    UiFixture::TearDown();
  }

  // A coloured rectangle with its lower-left corner at `pos` (screen pixels, y up).
  template <typename T = Image>
  T* Box(Component* parent, const char* name, Vector2 pos, Vector2 size, Color color) {
    RectTransform* rt = MakeRect(name, parent, {{0, 0}, {0, 0}, {0, 0}, pos, size});
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->SetColor(color);
    if constexpr (std::is_same_v<T, Image>) return image;
    else {
      T* widget = rt->gameObject()->AddComponent<T>();
      widget->m_TargetGraphic = image;
      return widget;
    }
  }
  ImDrawData* Frame(const PointerState& p = {}) {
    world.Step();
    return ui->Frame(p, {800, 600}, 1.0f / 60);
  }
  // Lower-left corner of a widget's graphic in ImGui space (where its quad's first vertex is).
  static Vector2 Corner(const Component* c) {
    return UiGeometry::ScreenQuad(*c->gameObject()->GetComponent<RectTransform>(), 600).corner[1];
  }

  std::unique_ptr<ImGuiUi> ui;
  Canvas* canvas = nullptr;
  const Color green{0.26f, 0.63f, 0.28f, 1};
};

TEST_F(UiInteractionTest, ClicksReachTheTopmostWidgetOnRelease) {
  auto* start = Box<Button>(canvas, "Start", {300, 260}, {200, 80}, green);
  Box(canvas, "Cover", {450, 200}, {200, 200}, Color(0, 0, 0, 0.5f));  // over the button's right end
  auto* label = world.CreateObject("Label", start->transform())->AddComponent<Text>();
  label->SetText("START");
  label->SetRaycastTarget(true);  // a hit on the label is a hit on the button
  RectTransform* lr = label->rectTransform();
  lr->SetAnchorMin({0, 0});
  lr->SetAnchorMax({1, 1});
  lr->SetSizeDelta({0, 0});
  int clicks = 0;
  start->onClick.Add(Signal<>::Handler::Lambda(nullptr, [&] { ++clicks; }));

  struct Case {
    const char* what;
    std::vector<PointerState> frames;
    int clicks;
  };
  const Case cases[] = {
      {"press and release in one frame", {Click({350, 300})}, 1},
      {"press, hold, release inside", {Press({350, 300}), Held({360, 305}), Release({360, 305})}, 1},
      {"released outside", {Press({350, 300}), Held({200, 100}), Release({200, 100})}, 0},
      {"pressed outside, released inside", {Press({200, 100}), Release({350, 300})}, 0},
      {"on the cover over the button", {Click({480, 300})}, 0},
      {"nothing there", {Click({50, 50})}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clicks = 0;
    for (const PointerState& p : c.frames) Frame(p);
    Frame();
    EXPECT_EQ(clicks, c.clicks);
  }
  start->SetInteractable(false);
  Frame(Click({350, 300}));
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiInteractionTest, StatesTintTheTargetGraphic) {
  auto* start = Box<Button>(canvas, "Start", {300, 260}, {200, 80}, green);
  const Vector2 corner = Corner(start);
  auto tinted = [&](float k, float a = 1) { return Color(green.r * k, green.g * k, green.b * k, a); };

  EXPECT_TRUE(Drawn(Frame(), corner, green));
  EXPECT_TRUE(Drawn(Frame(At({350, 300})), corner, tinted(0.96f)));
  EXPECT_TRUE(Drawn(Frame(Press({350, 300})), corner, tinted(0.78f)));
  EXPECT_TRUE(Drawn(Frame(Held({200, 100})), corner, green));  // pressed, but the pointer left it
  Frame(Release({200, 100}));
  start->SetInteractable(false);
  EXPECT_TRUE(Drawn(Frame(), corner, tinted(0.78f, 0.5f)));
}

TEST_F(UiInteractionTest, TogglesFlipAndShowTheirMarkOnlyWhileOn) {
  auto* toggle = Box<Toggle>(canvas, "Sound", {100, 100}, {60, 60}, Color(0.2f, 0.2f, 0.2f, 1));
  Image* mark = Box(toggle, "Mark", {10, 10}, {40, 40}, Color(1, 1, 0, 1));
  mark->SetRaycastTarget(false);
  toggle->m_Graphic = mark;
  std::vector<bool> values;
  toggle->onValueChanged.Add(Signal<bool>::Handler::Lambda(nullptr, [&](bool on) { values.push_back(on); }));

  EXPECT_TRUE(Drawn(Frame(), Corner(mark), Color(1, 1, 0, 1)));
  Frame(Click({130, 130}));
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(Drawn(Frame(), Corner(mark), Color(1, 1, 0, 1)));
  Frame(Click({130, 130}));
  EXPECT_EQ(values, (std::vector<bool>{false, true}));
}

TEST_F(UiInteractionTest, ScrollViewsFollowDragsAndTheWheelAndClipWhatIsOutside) {
  // A 200 x 200 view at (100, 200) over a 200 x 600 list of three buttons, the first at the top.
  RectTransform* view = MakeRect("View", canvas, {{0, 0}, {0, 0}, {0, 0}, {100, 200}, {200, 200}});
  view->gameObject()->AddComponent<Image>()->SetColor(Color(0.1f, 0.1f, 0.1f, 1));
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  RectTransform* content = MakeRect("Content", view, {{0, 1}, {1, 1}, {0, 1}, {0, 0}, {0, 600}});
  scroll->m_Content = content;
  scroll->m_Horizontal = false;
  std::vector<int> clicked;
  for (int i = 0; i < 3; ++i) {
    auto* item = Box<Button>(content, "Item", {0, 400.0f - 200.0f * i}, {200, 200}, Color(0.3f, 0.3f, 0.8f, 1));
    item->onClick.Add(Signal<>::Handler::Lambda(nullptr, [&clicked, i] { clicked.push_back(i); }));
  }
  Frame();
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);

  // The second item is below the view: the pointer there does not find it.
  Frame(Click({200, 150}));
  EXPECT_TRUE(clicked.empty());

  // A drag up on the first item pulls the list up by as much and does not click.
  Frame(Press({200, 250}));
  Frame(Held({200, 265}));  // past the threshold: from here the content follows
  Frame(Held({200, 365}));
  Frame(Release({200, 365}));
  EXPECT_TRUE(clicked.empty());
  EXPECT_NEAR(content->anchoredPosition().y, 100, 1e-3f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.75f, 1e-3f);
  // A short wobble is still a click.
  Frame(Press({200, 250}));
  Frame(Held({203, 255}));
  Frame(Release({203, 255}));
  EXPECT_EQ(clicked, std::vector<int>{1});

  // Two wheel steps down move the content up by twice the sensitivity.
  PointerState wheel = At({200, 300});
  wheel.scroll = {0, -2};
  Frame(wheel);
  EXPECT_NEAR(content->anchoredPosition().y, 100 + 2 * scroll->m_ScrollSensitivity, 1e-3f);

  // Items outside the view are clipped to it.
  const ImDrawList* list = Frame()->CmdLists[0];
  bool clipped = false;
  for (const ImDrawCmd& cmd : list->CmdBuffer)
    clipped |= cmd.ClipRect.x == 100 && cmd.ClipRect.y == 200 && cmd.ClipRect.z == 300 && cmd.ClipRect.w == 400;
  EXPECT_TRUE(clipped);
}

TEST_F(UiInteractionTest, TextFieldsEditThroughImGui) {
  auto* field = Box<InputField>(canvas, "Nickname", {200, 250}, {400, 60}, Color(0.15f, 0.2f, 0.22f, 1));
  auto* text = world.CreateObject("Text", field->transform())->AddComponent<Text>();
  auto* placeholder = world.CreateObject("Placeholder", field->transform())->AddComponent<Text>();
  placeholder->SetText("Enter your nickname");
  placeholder->SetColor(Color(1, 1, 1, 0.4f));
  for (Text* t : {text, placeholder}) {
    t->m_FontSize = 30;
    t->SetRaycastTarget(false);
    t->rectTransform()->SetAnchorMin({0, 0});
    t->rectTransform()->SetAnchorMax({1, 1});
    t->rectTransform()->SetSizeDelta({0, 0});
  }
  field->m_TextComponent = text;
  field->m_Placeholder = placeholder;
  field->SetCharacterLimit(5);
  std::vector<std::string> changes, ends;
  field->onValueChanged.Add(Signal<std::string>::Handler::Lambda(nullptr, [&](std::string s) { changes.push_back(s); }));
  field->onEndEdit.Add(Signal<std::string>::Handler::Lambda(nullptr, [&](std::string s) { ends.push_back(s); }));
  auto frames = [&](int n, const PointerState& p = {}) {
    for (int i = 0; i < n; ++i) Frame(i == 0 ? p : PointerState{});
  };
  auto type = [&](const char* s) {
    ImGui::SetCurrentContext(ui->context());
    ImGui::GetIO().AddInputCharactersUTF8(s);
    frames(1);
  };
  auto key = [&](int scancode) {
    ImGui::SetCurrentContext(ui->context());
    ImGui::GetIO().KeysDown[scancode] = true;
    frames(1);
    ImGui::GetIO().KeysDown[scancode] = false;
    frames(1);
  };

  frames(3, Click({300, 280}));
  ASSERT_TRUE(field->isFocused());
  EXPECT_TRUE(ui->editingText());
  type("Zoë");
  type("Annabel");  // cut at five characters, not five bytes
  EXPECT_EQ(field->text(), "ZoëAn");
  EXPECT_EQ(text->text(), "ZoëAn");
  EXPECT_EQ(changes.front(), "Zoë");
  key(SDL_SCANCODE_RETURN);
  EXPECT_EQ(ends, std::vector<std::string>{"ZoëAn"});
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(ui->editingText());

  // Focusing a field with text selects it (typing replaces it); clicking elsewhere ends the edit with
  // the text as it is.
  frames(3, Click({300, 280}));
  ASSERT_TRUE(field->isFocused());
  type("Bo");
  key(SDL_SCANCODE_BACKSPACE);
  EXPECT_EQ(field->text(), "B");
  frames(2, Click({50, 50}));
  EXPECT_EQ(ends.back(), "B");
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends.size(), 2u);
}

TEST_F(UiInteractionTest, TouchControlsAreDrawnOnlyWhileShown) {
  auto touch = std::make_shared<TouchControls>();
  touch->SetScreenSize({800, 600});
  ui->SetTouchControls(touch);
  auto vertices = [&] {
    const ImDrawData* d = Frame();
    size_t n = 0;
    for (int l = 0; l < d->CmdListsCount; ++l) n += static_cast<size_t>(d->CmdLists[l]->VtxBuffer.Size);
    return n;
  };
  const size_t none = vertices();
  Input::SetCursorLocked(true);
  touch->FingerDown(1, {100, 100});
  const size_t shown = vertices();
  EXPECT_GT(shown, none);
  Input::SetCursorLocked(false);  // a menu: the controls go away
  EXPECT_EQ(vertices(), none);
  Input::Reset();
}

}  // namespace
}  // namespace Engine::Testing
