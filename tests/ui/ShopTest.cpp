// The skin shop in the game's real start scene: opening it from the menu, the list, buying with coins
// (to the last coin, and refused with a shake and a preview), selecting, the preview and the menu's
// selected-skin display, page tabs, dragging the model round and the preview's scale by screen shape.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "character/CharacterSkin.h"
#include "character/LayerManager.h"
#include "character/SkinData.h"
#include "character/SkinManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/settings/StoredSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/Coins.h"
#include "framework/SaveManager.h"
#include "tests/ui/UiTestWorld.h"
#include "ui/UIManager.h"
#include "ui/UICoins.h"
#include "ui/UIMenuWindow.h"
#include "ui/shop/SkinShopRotation.h"
#include "ui/shop/UIPreviewBuyButton.h"
#include "ui/shop/UIShopWindow.h"
#include "ui/shop/UISkinShopPage.h"
#include "ui/shop/UISkinShopResizer.h"
#include "ui/shop/UISkinShopScroll.h"
#include "ui/shop/UISkinShopScrollItem.h"

namespace UiTest {
namespace {

using Framework::Coins;
using Framework::SaveManager;
using Framework::Skins::SkinData;
using Framework::Skins::SkinManager;
using namespace Framework::UI;
using namespace Framework::UI::Shop;

constexpr const char* kShopButton = "UI/MenuUI/MenuWindow/ShopButton";
constexpr const char* kShop = "UI/MenuUI/ShopWindow";
constexpr const char* kPlayerList = "UI/MenuUI/ShopWindow/Pages/PlayerCharacters/List/Content";
constexpr const char* kMenuModel = "ShopStage/MenuCamera/Model";
constexpr const char* kShopModel = "ShopStage/ShopCamera/Model";

class ShopTest : public UiFixture {
 protected:
  ShopTest() { Engine::Application::AddSystem(std::make_shared<Engine::InputSystem>()); }
  ~ShopTest() override { Engine::Input::Reset(); }

  void SetUp() override {
    ASSERT_NE(LoadGame(), nullptr);
    Step();
    shop = UIManager::Instance()->ShopWindow();
    ASSERT_NE(shop, nullptr) << "the UI manager holds the shop window";
    Engine::Input::AddSource(pointer);
  }

  bool OpenShop() {
    if (!Press(kShopButton)) return false;
    Step();
    return shop->IsOpened();
  }

  /// The list's items in their order on screen.
  static std::vector<UISkinShopScrollItem*> Items(const char* list = kPlayerList) {
    std::vector<UISkinShopScrollItem*> items;
    Engine::SceneObject* content = Find(list);
    if (!content) return items;
    for (Engine::Transform* child : content->transform()->children())
      if (auto* item = child->gameObject()->GetComponent<UISkinShopScrollItem>()) items.push_back(item);
    return items;
  }
  static UISkinShopScrollItem* Item(const std::string& skin) {
    for (UISkinShopScrollItem* item : Items())
      if (item->Skin() && item->Skin()->Name() == skin) return item;
    return nullptr;
  }
  /// The skin worn by the model in a preview container ("" when empty).
  static std::string ModelIn(const char* container) {
    Engine::SceneObject* c = Find(container);
    if (!c || c->transform()->childCount() == 0) return "";
    return c->transform()->GetChild(0)->gameObject()->name();
  }
  /// The dearest skin of the catalogue that is not owned.
  static std::shared_ptr<SkinData> DearSkin() {
    std::shared_ptr<SkinData> dear;
    for (const auto& s : SkinManager::Instance()->Skins())
      if (!s->IsBuyed() && (!dear || s->Price() > dear->Price())) dear = s;
    return dear;
  }

  UIShopWindow* shop = nullptr;
  std::shared_ptr<Engine::ScriptedInputSource> pointer = std::make_shared<Engine::ScriptedInputSource>();
};

TEST_F(ShopTest, TheMenuButtonOpensTheListOfEverySkinInSortOrderWithTheSelectionInThePreview) {
  EXPECT_FALSE(shop->IsOpened()) << "the shop hides itself when created";
  EXPECT_EQ(ModelIn(kMenuModel), SaveManager::DefaultPlayerSkin()) << "the menu shows the selected skin";
  ASSERT_TRUE(OpenShop());
  EXPECT_FALSE(UIManager::Instance()->MenuWindow()->IsOpened()) << "the shop button hides the menu window";
  ASSERT_NE(shop->CurrentPage(), nullptr);
  EXPECT_EQ(shop->CurrentPage()->Page(), ShopPage::PlayerCharacters);

  const auto items = Items();
  ASSERT_EQ(items.size(), SkinManager::Instance()->Skins().size());
  for (size_t i = 1; i < items.size(); ++i)
    EXPECT_LE(items[i - 1]->Skin()->SortIndex(), items[i]->Skin()->SortIndex()) << "at " << i;
  for (UISkinShopScrollItem* item : items) {
    SCOPED_TRACE(item->Skin()->Name());
    EXPECT_EQ(item->m_PriceText.Get()->text(), std::to_string(item->Skin()->Price()));
    EXPECT_EQ(item->m_NameText.Get()->text(), item->Skin()->Name());
    EXPECT_EQ(item->m_PriceObject.Get()->activeSelf(), !item->Skin()->IsBuyed()) << "the price shows while not owned";
    EXPECT_EQ(item->m_SelectedObject.Get()->activeSelf(), item->Skin()->Name() == SaveManager::SavedPlayerSkin());
  }

  // The preview: the stored selection, on the UI layer only the preview cameras draw, turnable.
  EXPECT_EQ(ModelIn(kShopModel), SaveManager::SavedPlayerSkin());
  Engine::Transform* model = Find(kShopModel)->transform()->GetChild(0);
  EXPECT_NE(model->gameObject()->GetComponent<SkinShopRotation>(), nullptr);
  for (auto* part : model->gameObject()->GetComponentsInChildren<Engine::Transform>(true))
    ASSERT_EQ(part->gameObject()->layer(), Controller::Character::LayerManager::UILayer) << part->name();
  EXPECT_FALSE(shop->PreviewBuyButton()->gameObject()->activeSelf()) << "nothing previewed, nothing to buy";

  // Close: the menu comes back and shows the selection again.
  ASSERT_TRUE(Press("UI/MenuUI/ShopWindow/CloseButton"));
  Step();
  EXPECT_FALSE(shop->IsOpened());
  EXPECT_TRUE(UIManager::Instance()->MenuWindow()->IsOpened());
}

TEST_F(ShopTest, ASkinThatCostsTheWholeWalletIsBoughtSelectedAndStoredLeavingNoCoins) {
  auto skin = DearSkin();
  ASSERT_NE(skin, nullptr);
  Coins::SetValue(skin->Price());
  ASSERT_TRUE(OpenShop());
  ASSERT_NE(Item(skin->Name()), nullptr);
  EXPECT_TRUE(Item(skin->Name())->m_Button.Get()->Click());
  Step();

  EXPECT_EQ(Coins::Value(), 0);
  EXPECT_TRUE(skin->IsBuyed());
  EXPECT_EQ(Engine::StoredSettings::GetInt("IsBuyed_" + skin->Name(), 0), 1) << "ownership is stored as 1";
  EXPECT_EQ(SaveManager::SavedPlayerSkin(), skin->Name()) << "buying selects";
  // The list was rebuilt: the bought skin is marked selected and shows no price; the preview wears it.
  UISkinShopScrollItem* bought = Item(skin->Name());
  ASSERT_NE(bought, nullptr);
  EXPECT_TRUE(bought->m_SelectedObject.Get()->activeSelf());
  EXPECT_FALSE(bought->m_PriceObject.Get()->activeSelf());
  const auto items = Items();
  EXPECT_EQ(std::count_if(items.begin(), items.end(), [](auto* i) { return i->m_SelectedObject.Get()->activeSelf(); }),
            1);
  EXPECT_EQ(ModelIn(kShopModel), skin->Name());

  ASSERT_TRUE(Press("UI/MenuUI/ShopWindow/CloseButton"));
  Step();
  EXPECT_EQ(ModelIn(kMenuModel), skin->Name()) << "the menu shows the new selection";
}

TEST_F(ShopTest, AnUnaffordableSkinShakesPreviewsWithItsPriceAndThePreviewBuyButtonTriesAgain) {
  auto skin = DearSkin();
  ASSERT_NE(skin, nullptr);
  const std::string before = SaveManager::SavedPlayerSkin();
  Coins::SetValue(skin->Price() - 1);
  ASSERT_TRUE(OpenShop());
  UISkinShopScrollItem* item = Item(skin->Name());
  ASSERT_NE(item, nullptr);
  item->OnClick();
  StepSeconds(0.1f);

  EXPECT_EQ(Coins::Value(), skin->Price() - 1) << "nothing is paid";
  EXPECT_FALSE(skin->IsBuyed());
  EXPECT_EQ(SaveManager::SavedPlayerSkin(), before);
  // The item, the coins display and the preview-buy button shake (about Z only).
  for (Engine::Transform* shaken : std::vector<Engine::Transform*>{item->transform(), UIManager::Instance()->CoinsUI()->transform(),
                                    shop->PreviewBuyButton()->transform()}) {
    SCOPED_TRACE(shaken->name());
    const auto e = shaken->localEulerAngles();
    EXPECT_GT(std::abs(std::remainder(e.z, 360.0f)), 0.01f);
    EXPECT_NEAR(std::remainder(e.x, 360.0f), 0, 1e-3);
  }
  // The preview shows the skin that could not be bought, with its price on the buy button.
  EXPECT_EQ(ModelIn(kShopModel), skin->Name());
  auto* page = dynamic_cast<UISkinShopPage*>(shop->CurrentPage());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->PreviewSkinItem(), item);
  ASSERT_TRUE(shop->PreviewBuyButton()->gameObject()->activeSelf());
  EXPECT_EQ(shop->PreviewBuyButton()->m_PriceText.Get()->text(), std::to_string(skin->Price()));
  StepSeconds(0.6f);
  EXPECT_EQ(item->transform()->localRotation(), Engine::Quaternion(1, 0, 0, 0)) << "a shake ends unrotated";

  // Still one coin short: the button refuses again. With the coin it buys.
  ASSERT_TRUE(shop->PreviewBuyButton()->m_Button.Get()->Click());
  EXPECT_FALSE(skin->IsBuyed());
  Coins::Add(1);
  ASSERT_TRUE(shop->PreviewBuyButton()->m_Button.Get()->Click());
  Step();
  EXPECT_TRUE(skin->IsBuyed());
  EXPECT_EQ(Coins::Value(), 0);
  EXPECT_EQ(SaveManager::SavedPlayerSkin(), skin->Name());
  EXPECT_FALSE(shop->PreviewBuyButton()->gameObject()->activeSelf()) << "the refresh hides the buy button";
}

TEST_F(ShopTest, OwnedSkinsAreSelectedByAClickAndTheSelectedOneIsLeftAlone) {
  ASSERT_TRUE(OpenShop());
  // A free skin other than the selected one: owned without any stored entry.
  std::shared_ptr<SkinData> free;
  for (const auto& s : SkinManager::Instance()->Skins())
    if (s->Price() <= 0 && !s->IsSelected()) free = s;
  ASSERT_NE(free, nullptr);
  EXPECT_FALSE(Engine::StoredSettings::HasKey("IsBuyed_" + free->Name()));
  const int coins = Coins::Value();
  Item(free->Name())->OnClick();
  Step();
  EXPECT_EQ(SaveManager::SavedPlayerSkin(), free->Name());
  EXPECT_EQ(Coins::Value(), coins);
  EXPECT_EQ(ModelIn(kShopModel), free->Name());

  // Clicking the selected skin again rebuilds nothing: the same items and model stay.
  UISkinShopScrollItem* selected = Item(free->Name());
  Engine::Transform* model = Find(kShopModel)->transform()->GetChild(0);
  selected->OnClick();
  Step();
  EXPECT_EQ(Item(free->Name()), selected);
  EXPECT_EQ(Find(kShopModel)->transform()->GetChild(0), model);
}

TEST_F(ShopTest, AStoredSelectionTheCatalogueDoesNotHaveLeavesThePreviewsEmpty) {
  SaveManager::SetSavedPlayerSkin("Character_Renamed");
  // The menu window shows again (as after a match): its display finds nothing to show.
  UIManager::Instance()->MenuWindow()->Hide(false);
  UIManager::Instance()->MenuWindow()->Show(false);
  Step();
  EXPECT_EQ(ModelIn(kMenuModel), "");
  ASSERT_TRUE(OpenShop());
  EXPECT_EQ(ModelIn(kShopModel), "");
  EXPECT_EQ(Items().size(), SkinManager::Instance()->Skins().size()) << "the list is whole";
  EXPECT_EQ(SaveManager::SavedPlayerSkin(), "Character_Renamed") << "the stored value is kept";
}

TEST_F(ShopTest, PageTabsShowOnePageAndTheirLookFollowsThePageOpen) {
  ASSERT_TRUE(OpenShop());
  std::vector<ShopPage> changes;
  shop->OnPageChanged.Add(Engine::Delegate<void(ShopPage)>::Lambda(nullptr, [&](ShopPage p) { changes.push_back(p); }));
  struct Tab {
    const char* button;
    ShopPage page;
  };
  const std::vector<Tab> tabs = {{"EnemyTab", ShopPage::EnemyCharacters},
                                 {"CoinsTab", ShopPage::Coins},
                                 {"PlayerTab", ShopPage::PlayerCharacters}};
  for (const Tab& tab : tabs) {
    SCOPED_TRACE(tab.button);
    ASSERT_TRUE(Press(std::string(kShop) + "/" + tab.button));
    Step();
    ASSERT_NE(shop->CurrentPage(), nullptr);
    EXPECT_EQ(shop->CurrentPage()->Page(), tab.page);
    for (const auto& [kind, page] : shop->Pages())
      EXPECT_EQ(page.Get()->gameObject()->activeSelf(), kind == tab.page);
    for (const Tab& other : tabs) {
      const std::string path = std::string(kShop) + "/" + other.button;
      EXPECT_EQ(Find(path + "/Active")->activeSelf(), other.page == tab.page) << other.button;
      EXPECT_EQ(Find(path + "/Inactive")->activeSelf(), other.page != tab.page) << other.button;
    }
  }
  EXPECT_EQ(changes, (std::vector<ShopPage>{ShopPage::EnemyCharacters, ShopPage::Coins, ShopPage::PlayerCharacters}));
  EXPECT_EQ(Items("UI/MenuUI/ShopWindow/Pages/EnemyCharacters/List/Content").size(),
            SkinManager::Instance()->Skins().size())
      << "the enemies' page lists the same catalogue";

  // Asked for while it reads as closed, the window opens first.
  shop->Hide(false);
  shop->SetPage(ShopPage::Coins);
  EXPECT_TRUE(shop->IsOpened());
  EXPECT_EQ(changes.back(), ShopPage::Coins);
}

TEST_F(ShopTest, DraggingWithThePointerHeldTurnsThePreviewAboutItsUpAxis) {
  ASSERT_TRUE(OpenShop());
  Engine::Transform* model = Find(kShopModel)->transform()->GetChild(0);
  const Engine::Quaternion start = model->localRotation();

  pointer->SetAxis("Mouse X", 0.5f);
  Step(4);
  EXPECT_EQ(model->localRotation(), start) << "moving without the button held turns nothing";

  pointer->PressMouseButton(0);
  Step(8);
  pointer->ReleaseMouseButton(0);
  pointer->ClearAxis("Mouse X");
  Step(2);
  // -0.5 x 300 degrees a second for the frames the button was held.
  const Engine::Quaternion turn = glm::inverse(start) * model->localRotation();
  const Engine::Vector3 euler = Engine::EulerAngles(turn);
  EXPECT_NEAR(std::remainder(euler.y, 360.0f), -0.5f * 300 * 8 * kFrameStep, 2.0f);
  EXPECT_NEAR(std::remainder(euler.x, 360.0f), 0, 1e-3);
  EXPECT_NEAR(std::remainder(euler.z, 360.0f), 0, 1e-3);
}

TEST(ShopResizer, ThePreviewScalesByTheScreenShapeWithinItsLimits) {
  UISkinShopResizer resizer;
  struct Case {
    int width, height;
    float scale;
  };
  for (const Case& c : std::vector<Case>{{1920, 1080, 1.0f}, {1024, 768, 1.2f}, {2000, 1000, 0.8888889f},
                                         {3000, 1000, 0.8f}, {1280, 720, 1.0f}, {0, 0, 1.0f}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    EXPECT_NEAR(resizer.ScaleFor(c.width, c.height), c.scale, 1e-5);
  }
}

}  // namespace
}  // namespace UiTest
