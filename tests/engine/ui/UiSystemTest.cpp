/*
 * Checks the UI registries, drawing, picking and scene loading by building small canvases through
 * the fixture. The first two tests create objects in code and compare what UiSystem reports after
 * each change of active state, raycast setting or canvas order. The last writes a JSON scene to a
 * temporary asset root, registers the types it names, loads it and reads the resulting components.
 * That test changes the global asset root, so it saves the old one first and puts it back at the
 * end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/data/AssetIO.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTypes.h"
#include "tests/engine/ui/UiFixture.h"

namespace Engine::Testing {
namespace {

using UiSystemTest = UiFixture;

// An image with its lower-left corner at `pos` in its parent (pixels, on a canvas at scale 1).
Image* ImageAt(Component* parent, const char* name, Vector2 pos, Vector2 size) {
  SceneObject* o = SceneObject::Create(name, parent->transform());
  RectTransform* rt = RectTransform::Of(o);
  // With both anchors on one point, m_SizeDelta is the whole size and m_AnchoredPosition is
  // measured from the parent's lower-left corner.
  rt->m_AnchorMin = rt->m_AnchorMax = {0, 0};
  rt->m_Pivot = {0, 0};
  rt->m_AnchoredPosition = pos;
  rt->m_SizeDelta = size;
  return o->AddComponent<Image>();
}

TEST_F(UiSystemTest, RegistryFollowsEnableAndDisable) {
  const size_t before = UiSystem::graphics().size();
  Canvas* canvas = MakeCanvas();
  Image* a = ImageAt(canvas, "A", {0, 0}, {10, 10});
  auto* label = world.CreateObject("Label", a->transform())->AddComponent<Text>();
  auto* button = a->gameObject()->AddComponent<Button>();
  // Two graphics are added, the Image and the Text. The Button draws nothing itself and is looked
  // for among the selectables instead.
  EXPECT_EQ(UiSystem::graphics().size(), before + 2);
  EXPECT_NE(std::find(UiSystem::selectables().begin(), UiSystem::selectables().end(), button),
            UiSystem::selectables().end());
  // Deactivating the parent also takes the label out, because the child is no longer active in the
  // hierarchy.
  a->gameObject()->SetActive(false);
  EXPECT_EQ(UiSystem::graphics().size(), before);
  a->gameObject()->SetActive(true);
  label->SetEnabled(false);
  EXPECT_EQ(UiSystem::graphics().size(), before + 1);
  Destroy(canvas->gameObject());
  // The registries are checked only after a step has followed Destroy.
  world.Step();
  EXPECT_EQ(UiSystem::graphics().size(), before);
  EXPECT_TRUE(UiSystem::canvases().empty());
}

TEST_F(UiSystemTest, DrawOrderAndRaycastFindTheTopmostTarget) {
  Canvas* hud = MakeCanvas("Hud", 0);
  Canvas* popup = MakeCanvas("Popup", 5);
  Canvas* back = MakeCanvas("Back", -1);
  Image* floor = ImageAt(hud, "Floor", {0, 0}, {400, 400});
  Image* coin = ImageAt(floor, "Coin", {50, 50}, {100, 100});
  Image* badge = ImageAt(hud, "Badge", {100, 100}, {100, 100});  // a later sibling: drawn over Coin
  Image* dialog = ImageAt(popup, "Dialog", {300, 300}, {200, 200});
  ImageAt(back, "Wallpaper", {0, 0}, {800, 600});

  // Sorted by order -1, 0, 5, although the canvases were created as 0, 5, -1.
  EXPECT_EQ(UiSystem::canvases(), (std::vector<Canvas*>{back, hud, popup}));
  std::vector<Graphic*> order;
  UiSystem::CollectDrawOrder(hud, order);
  // A parent comes before its children, and a child before its parent's next sibling.
  EXPECT_EQ(order, (std::vector<Graphic*>{floor, coin, badge}));

  struct Case {
    Vector2 point;
    Graphic* hit;
  };
  // Coin covers 50 to 150 and Badge 100 to 200 on both axes, so (60, 60) is Coin's alone while
  // (120, 120) lies in both and goes to the later Badge. At (350, 350) Dialog beats Floor because
  // its canvas sorts higher.
  for (Case c : {Case{{60, 60}, coin}, Case{{120, 120}, badge}, Case{{350, 350}, dialog}, Case{{10, 390}, floor},
                 Case{{700, 500}, nullptr /* set below */}}) {
    Graphic* got = UiSystem::Raycast(c.point);
    if (c.hit) EXPECT_EQ(got, c.hit) << c.point.x << "," << c.point.y;
    else EXPECT_EQ(got->name(), "Wallpaper");
  }

  // Hits pass through what does not take them.
  badge->SetRaycastTarget(false);
  EXPECT_EQ(UiSystem::Raycast({120, 120}), coin);
  popup->gameObject()->AddComponent<CanvasGroup>()->m_BlocksRaycasts = false;
  EXPECT_EQ(UiSystem::Raycast({350, 350}), floor);
  popup->SetSortingOrder(-5);  // now under everything
  // This removes Floor, Coin and Badge together; (120, 120) is outside Dialog, which starts at
  // 300, so Wallpaper is what remains.
  hud->gameObject()->SetActive(false);
  EXPECT_EQ(UiSystem::Raycast({120, 120})->name(), "Wallpaper");
}

TEST_F(UiSystemTest, UiLoadsFromASceneFile) {
  const auto oldRoot = AssetIO::Root();
  // The process id keeps test processes running at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("lift-ui-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "Scenes");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the scene is loaded.
  std::ofstream(dir / "Scenes/Shop.json") << R"({"objects": [
    {"name": "Canvas", "components": [
      {"$type": "Canvas", "m_ScaleMode": "ConstantPixelSize", "m_SortingOrder": 3},
      {"$type": "ToggleGroup", "id": 5}],
     "children": [
      {"name": "Title", "components": [
        {"$type": "RectTransform", "m_AnchorMin": [0, 1], "m_AnchorMax": [1, 1], "m_Pivot": [0.5, 1],
         "m_SizeDelta": [0, 80]},
        {"$type": "Text", "m_Text": "<b>Shop</b>", "m_FontSize": 32, "m_Alignment": "MiddleCenter",
         "m_Color": "#FFCC00"}]},
      {"name": "Buy", "components": [{"$type": "Image", "m_FillAmount": 4, "m_Type": "Filled"}, {"$type": "Button"}]},
      {"name": "Skins", "components": [{"$type": "Toggle", "m_Group": {"$ref": 5}, "m_IsOn": true}]},
      {"name": "Coins", "components": [{"$type": "Toggle", "m_Group": {"$ref": 5}, "m_IsOn": false}]},
      {"name": "List", "id": 7, "components": [
        {"$type": "RectTransform"},
        {"$type": "VerticalLayoutGroup", "m_Padding": {"m_Top": 4}, "m_Spacing": 2},
        {"$type": "ContentSizeFitter", "m_VerticalFit": "PreferredSize"}]},
      {"name": "Scroll", "components": [{"$type": "ScrollRect", "m_Content": {"$ref": 7}, "m_Horizontal": false}]}
    ]}]})";
  AssetIO::SetRoot(dir);
  InitializeData();
  RegisterUiTypes();
  // Capture starts before the load so that errors logged while reading the scene are counted.
  LogCapture log;
  Scene* scene = SceneManager::LoadScene("Shop");
  ASSERT_TRUE(scene);
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.Entries().empty() ? "" : log.Entries()[0].message);

  SceneObject* canvasObject = scene->GetRootGameObjects().at(0);
  auto* canvas = canvasObject->GetComponent<Canvas>();
  ASSERT_TRUE(canvas);
  EXPECT_EQ(canvas->sortingOrder(), 3);
  EXPECT_EQ(canvas->scaleFactor(), 1);
  Transform* root = canvasObject->transform();
  auto* title = root->Find("Title")->GetComponent<Text>();
  ASSERT_TRUE(title);
  EXPECT_EQ(title->plainText(), "Shop");
  EXPECT_EQ(title->alignment(), TextAnchor::MiddleCenter);
  // Hex CC is 204, and 204 / 255 = 0.8.
  EXPECT_NEAR(title->color().g, 0.8f, 1e-6f);
  // The anchors span the top edge, so the width is 800 + 0; the pivot at the top hangs the 80
  // pixels down from 600, giving a bottom of 520.
  ExpectRect(WorldRect(title->rectTransform()), {0, 520, 800, 80});
  // The file asks for 4, and the fill amount is held to at most 1.
  EXPECT_EQ(root->Find("Buy")->GetComponent<Image>()->fillAmount(), 1);
  auto* skins = root->Find("Skins")->GetComponent<Toggle>();
  auto* coins = root->Find("Coins")->GetComponent<Toggle>();
  EXPECT_EQ(skins->group(), canvasObject->GetComponent<ToggleGroup>());
  // Skins was loaded as on; switching Coins on makes their shared group switch it off.
  coins->Click();
  EXPECT_FALSE(skins->isOn());
  auto* scroll = root->Find("Scroll")->GetComponent<ScrollRect>();
  // Id 7 belongs to the List object, not to a component, yet the reference resolves to that
  // object's RectTransform.
  EXPECT_EQ(scroll->content(), root->Find("List")->GetComponent<RectTransform>());
  EXPECT_FALSE(scroll->m_Horizontal);
  EXPECT_EQ(root->Find("List")->GetComponent<VerticalLayoutGroup>()->m_Padding.m_Top, 4);
  int clicks = 0;
  // The handler holds a reference to the local counter, which outlives the button because the
  // scenes are unloaded before the test returns.
  root->Find("Buy")->GetComponent<Button>()->onClick.Add(Delegate<void()>::Lambda(nullptr, [&] { ++clicks; }));
  root->Find("Buy")->GetComponent<Button>()->Click();
  EXPECT_EQ(clicks, 1);

  SceneManager::UnloadAll();
  AssetIO::SetRoot(oldRoot);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Engine::Testing
