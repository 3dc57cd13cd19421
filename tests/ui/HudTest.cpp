// The in-match HUD monitors on the local player's character (the game's Player template): each one
// attaches on "OnLocalCharacterSpawned" and follows that character's own events only: the hit-point
// icons, the hit flash, the stamina fill, the interact button and the power-up buttons with their
// countdowns, bought for coins (or free with the game data's switch).
#include <memory>
#include <string>

#include "character/BaseCharacter.h"
#include "character/CharacterAbilities.h"
#include "character/FrameworkCharacter.h"
#include "character/Health.h"
#include "character/JumpPowerUp.h"
#include "character/MovementAbilities.h"
#include "character/PlayerCharacter.h"
#include "character/SpeedPowerUp.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Coins.h"
#include "framework/FrameworkData.h"
#include "framework/FrameworkManager.h"
#include "tests/ui/UiTestWorld.h"
#include "toolkit/EventHandler.h"
#include "ui/UICoins.h"
#include "ui/UIHealthFlashMonitor.h"
#include "ui/UIHealthMonitor.h"
#include "ui/UIInputElement.h"
#include "ui/UIInteractButton.h"
#include "ui/UIManager.h"
#include "ui/UIPowerUpButton.h"
#include "ui/UIPowerUpTimer.h"
#include "ui/UIStaminaBar.h"

namespace UiTest {
namespace {

using Controller::Character::BaseCharacter;
using Framework::Character::FrameworkCharacter;
using Framework::Powerups::JumpPowerUp;
using Framework::Powerups::SpeedPowerUp;
using namespace Framework::UI;
using Toolkit::CharacterEvents;
using Toolkit::EventHandler;
using Toolkit::Events;

// Each test builds just the monitor it needs under a bare HUD object, announces a character and
// raises that character's events. Monitors wake before the announcement, because they attach on
// that event. The last test checks the same monitors in the game's real HUD.
class HudTest : public UiFixture {
 protected:
  // Set up in the constructor, where the framework's ASSERT macros cannot be used, so the result
  // of LoadGame is not checked here.
  HudTest() {
    LoadGame();  // the UI manager and the menu's coins display, which a refused purchase shakes
    Step();
    hud = world.CreateObject("HUD");
  }

  /// The game's player character, not yet announced; its first frame gives the power-ups their owner.
  BaseCharacter* SpawnPlayer(const Engine::Vector3& at = {0, 0, 0}) {
    auto player = Engine::Resources::Load<Engine::Template>("Templates/Characters/Player");
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    // Callers get null and have to check it themselves.
    EXPECT_NE(player, nullptr);
    if (!player) return nullptr;
    Engine::SceneObject* object = player->Instantiate(at, Engine::Quaternion(1, 0, 0, 0));
    Step();
    return object ? object->GetComponent<BaseCharacter>() : nullptr;
  }
  // Raises the event the monitors attach on. Announcing a second character moves them from the
  // first to the second.
  static void Announce(BaseCharacter* character) {
    EventHandler::Execute<BaseCharacter*>(CharacterEvents::OnLocalCharacterSpawned, character);
  }
  // Goes through the real health component, so the monitors are told the same way as in a match.
  // Only the amount matters to these tests; the other arguments are left blank.
  static void Hit(BaseCharacter* character, int amount = 1) {
    character->Health()->Damage(amount, {0, 0, 0}, {0, 0, 0}, nullptr);
  }

  /// An object under the HUD, inactive until `Wake`, so its fields are set before it wakes.
  Engine::SceneObject* Make(const std::string& name, Engine::SceneObject* parent = nullptr) {
    // Without a parent the object goes directly under the HUD. It is returned active, so a caller
    // whose component reads fields on waking calls SetActive(false) before adding it.
    Engine::SceneObject* o = world.CreateObject(name, (parent ? parent : hud)->transform());
    Engine::RectTransform::Of(o);
    return o;
  }

  // The parts a test looks at, borrowed from the scene; they are gone once the button's object is
  // destroyed.
  struct PowerUpButton {
    UIPowerUpButton* button = nullptr;
    UIPowerUpTimer* timer = nullptr;
    Engine::Image* fill = nullptr;
    Engine::SceneObject* price = nullptr;
    Engine::Text* priceText = nullptr;
  };
  /// A power-up button as the HUD authors it: button, price tag with its label, countdown with a fill.
  PowerUpButton MakePowerUpButton(const char* kind, int price) {
    PowerUpButton b;
    Engine::SceneObject* root = Make(kind);
    // Inactive while it is put together: the button and its timer read their references on waking,
    // so all of them must be set before the SetActive(true) at the end.
    root->SetActive(false);
    root->AddComponent<Engine::Image>();
    root->AddComponent<Engine::Button>();
    b.price = Make("Price", root);
    b.priceText = b.price->AddComponent<Engine::Text>();
    Engine::SceneObject* timerObject = Make("Timer", root);
    b.fill = timerObject->AddComponent<Engine::Image>();
    // Only a filled image draws its fill amount, which is how the countdown shows the share of
    // time left.
    b.fill->SetType(Engine::Image::Type::Filled);
    // The label sits below the timer object, where the timer finds it itself; no field is set for
    // it.
    Engine::SceneObject* timerText = Make("Text", timerObject);
    timerText->AddComponent<Engine::Text>();
    b.timer = timerObject->AddComponent<UIPowerUpTimer>();
    // Counts down by one per tick and stops at the end value of 0.
    b.timer->changeStep = -1;
    b.timer->endValue = 0;
    b.timer->m_TimerImage = b.fill;
    b.button = root->AddComponent<UIPowerUpButton>();
    b.button->m_Price = price;
    // The kind is looked up by its registered type name, so one helper builds the button of any
    // power-up. The same string also names the object.
    b.button->m_PowerUp = TypeEnum<Framework::Powerups::PowerUp>(Engine::TypeRegistry::Find(kind));
    b.button->m_UITimer = b.timer;
    b.button->m_PriceObject = b.price;
    b.button->m_PriceText = b.priceText;
    root->SetActive(true);
    return b;
  }

  // Counts every tween on the transform and not just shakes, so it is only meaningful when no
  // other tween runs on that object.
  static bool Shaking(Engine::SceneObject* object) { return Engine::Tween::TweensOf(object->transform()) > 0; }
  // The coins display of the loaded menu, not a part of the HUD built here.
  static Engine::SceneObject* CoinsDisplay() { return UIManager::Instance()->CoinsUI()->gameObject(); }

  // Parent of all objects made by Make, created once the game is loaded.
  Engine::SceneObject* hud = nullptr;
};

TEST_F(HudTest, HealthShowsOneIconPerRemainingHitPointOfTheAttachedCharacterOnly) {
  Engine::SceneObject* root = Make("Health");
  root->SetActive(false);
  Engine::SceneObject* content = Make("Content", root);
  auto* monitor = root->AddComponent<UIHealthMonitor>();
  monitor->m_HealthItemPrefab = Engine::Resources::Load<Engine::Template>("Templates/UI/HealthItem");
  monitor->m_Content = Engine::RectTransform::Of(content);
  root->SetActive(true);
  BaseCharacter* player = SpawnPlayer();
  BaseCharacter* other = SpawnPlayer({5, 0, 0});
  ASSERT_NE(player, nullptr);
  const int hitPoints = player->Health()->CurrentHealth();  // the Player template's (a balance value)
  ASSERT_GE(hitPoints, 3);

  EXPECT_EQ(content->transform()->childCount(), 0) << "nothing before a character is attached";
  Announce(player);
  EXPECT_EQ(content->transform()->childCount(), hitPoints);
  Hit(player);
  Step();
  EXPECT_EQ(content->transform()->childCount(), hitPoints - 1) << "the old icons go at the end of the frame";
  Hit(other, 2);
  Step();
  EXPECT_EQ(content->transform()->childCount(), hitPoints - 1) << "another character's hits are not this HUD's";

  Announce(other);  // a new local character: the HUD follows it and no longer the first
  Step();
  EXPECT_EQ(content->transform()->childCount(), hitPoints - 2);
  Hit(player);
  Step();
  EXPECT_EQ(content->transform()->childCount(), hitPoints - 2);
  Hit(other, hitPoints - 2);
  Step();
  EXPECT_EQ(content->transform()->childCount(), 0) << "a fatal hit leaves no icon";
}

TEST_F(HudTest, TheHitFlashShowsAtItsOwnAlphaAndFadesOutThenHides) {
  Engine::SceneObject* root = Make("Flash");
  root->SetActive(false);
  Engine::SceneObject* imageObject = Make("Image", root);
  auto* image = imageObject->AddComponent<Engine::Image>();
  // Set before the monitor wakes, because the monitor takes this alpha as the strength of each
  // later flash.
  image->SetColor({1, 0, 0, 0.6f});
  auto* monitor = root->AddComponent<UIHealthFlashMonitor>();
  monitor->m_FlashImage = image;
  root->SetActive(true);
  BaseCharacter* player = SpawnPlayer();
  ASSERT_NE(player, nullptr);

  Announce(player);
  EXPECT_FLOAT_EQ(monitor->InitialAlpha(), 0.6f);
  EXPECT_FALSE(imageObject->activeSelf()) << "hidden until the first hit";

  Hit(player);
  EXPECT_TRUE(imageObject->activeSelf());
  EXPECT_FLOAT_EQ(image->color().a, 0.6f);
  // Half of the 1.5 s fade. Only bounds are checked, so the test does not depend on the curve of
  // the fade.
  StepSeconds(0.75f);
  const float halfway = image->color().a;
  EXPECT_GT(halfway, 0.0f);
  EXPECT_LT(halfway, 0.6f);
  EXPECT_FLOAT_EQ(image->color().r, 1.0f) << "only the alpha fades";

  Hit(player);  // a hit during the fade starts the flash again at full strength
  EXPECT_TRUE(imageObject->activeSelf());
  EXPECT_FLOAT_EQ(image->color().a, 0.6f);
  // 1.75 s after the first hit but only 1 s after the second. If the first fade were still
  // running, its end at 1.5 s would have hidden the image by now.
  StepSeconds(1.0f);
  EXPECT_TRUE(imageObject->activeSelf()) << "the second flash runs its whole 1.5 s";
  // 1.0 + 0.6 = 1.6 s after the second hit, just past the end of its fade.
  StepSeconds(0.6f);
  EXPECT_FALSE(imageObject->activeSelf());
  EXPECT_FLOAT_EQ(image->color().a, 0.0f);
}

TEST_F(HudTest, TheStaminaBarFillsWithTheSprintStamina) {
  Engine::SceneObject* root = Make("Stamina");
  root->SetActive(false);
  auto* fill = root->AddComponent<Engine::Image>();
  // A value the bar would not reach by itself, so that a write without a character would be
  // noticed.
  fill->SetFillAmount(0.5f);
  auto* bar = root->AddComponent<UIStaminaBar>();
  bar->m_StaminaBar = fill;
  root->SetActive(true);
  BaseCharacter* player = SpawnPlayer();
  ASSERT_NE(player, nullptr);
  Step(4);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.5f) << "no character, no stamina";

  Announce(player);
  auto* sprint = player->GetComponent<Controller::Character::CharacterAbilities>()->GetAbility<Controller::Character::Sprint>();
  ASSERT_NE(sprint, nullptr);
  EXPECT_EQ(bar->SprintAbility(), sprint);
  // Set on the ability directly, so that no sprinting has to be simulated.
  sprint->SetCurrentStamina(sprint->MaxStamina() * 0.25f);
  // The bar follows in its frame update, not through an event, so frames have to pass. The stamina
  // refills meanwhile, hence the wide tolerance below.
  Step(2);
  EXPECT_NEAR(fill->fillAmount(), 0.25f, 0.01f) << "stamina refills slowly while not sprinting";
  sprint->SetCurrentStamina(sprint->MaxStamina());
  // At full stamina there is nothing left to refill, so the tolerance can be narrow.
  Step(2);
  EXPECT_NEAR(fill->fillAmount(), 1.0f, 1e-4f);
}

TEST_F(HudTest, TheInteractButtonShowsOnlyWhileTheCharacterCanInteract) {
  Engine::SceneObject* root = Make("Interact");
  root->AddComponent<Engine::Button>();
  // Added to an active object, unlike the other monitors: it has to wake and subscribe before it
  // hides itself.
  root->AddComponent<UIInteractButton>();
  EXPECT_FALSE(root->activeSelf()) << "hidden on creation";
  BaseCharacter* player = SpawnPlayer();
  BaseCharacter* other = SpawnPlayer({5, 0, 0});
  ASSERT_NE(player, nullptr);

  // The event is raised on the character's own object, so it reaches only those who subscribed to
  // that object.
  EventHandler::Execute<bool>(player->gameObject(), Events::OnCharacterCanInteract, true);
  EXPECT_FALSE(root->activeSelf()) << "not attached yet";
  Announce(player);
  // Sent again, because the event from before the attachment was not remembered.
  EventHandler::Execute<bool>(player->gameObject(), Events::OnCharacterCanInteract, true);
  EXPECT_TRUE(root->activeSelf());
  EventHandler::Execute<bool>(other->gameObject(), Events::OnCharacterCanInteract, false);
  EXPECT_TRUE(root->activeSelf()) << "another character's events are not this button's";
  EventHandler::Execute<bool>(player->gameObject(), Events::OnCharacterCanInteract, false);
  EXPECT_FALSE(root->activeSelf());

  // The button now listens to the second character only; it was hidden before, so the next event
  // would show it if the first were still followed.
  Announce(other);
  EventHandler::Execute<bool>(player->gameObject(), Events::OnCharacterCanInteract, true);
  EXPECT_FALSE(root->activeSelf()) << "the first character was left on attaching the second";
  EventHandler::Execute<bool>(other->gameObject(), Events::OnCharacterCanInteract, true);
  EXPECT_TRUE(root->activeSelf());
}

TEST_F(HudTest, TheInputElementOnlyRemembersTheCharacter) {
  Engine::SceneObject* root = Make("Input");
  auto* element = root->AddComponent<UIInputElement>();
  BaseCharacter* player = SpawnPlayer();
  Announce(player);
  EXPECT_EQ(element->Character(), player);
}

TEST_F(HudTest, APowerUpIsBoughtForItsPriceOrRefusedWithAShakeWhenTooPoor) {
  struct Case {
    int coins;
    bool starts;
    int coinsAfter;
  };
  // 150 - 100 = 50 is the plain purchase, 100 - 100 = 0 shows that the exact price is enough, and
  // 99 is one coin short and leaves the wallet as it was.
  for (const Case& c : {Case{150, true, 50}, Case{100, true, 0}, Case{99, false, 99}}) {
    SCOPED_TRACE(c.coins);
    // The coins display lives through all cases, so a tween left from an earlier one would count
    // as a shake in this one.
    Engine::Tween::KillAll();
    PowerUpButton b = MakePowerUpButton("Framework.Powerups.JumpPowerUp", 100);
    EXPECT_EQ(b.priceText->text(), "100");
    EXPECT_TRUE(b.price->activeSelf());
    BaseCharacter* player = SpawnPlayer();
    ASSERT_NE(player, nullptr);
    Announce(player);
    // Power-ups belong to the player's object, so every new player brings its own and the button
    // must have taken this one.
    auto* jump = player->GetComponent<FrameworkCharacter>()->GetPowerUp<JumpPowerUp>();
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(b.button->PowerUp(), jump);

    // The wallet is shared by all cases and set just before the click, so each starts from its own
    // amount.
    Framework::Coins::SetValue(c.coins);
    EXPECT_TRUE(b.button->Button()->Click());
    EXPECT_EQ(jump->IsActive(), c.starts);
    EXPECT_EQ(Framework::Coins::Value(), c.coinsAfter);
    EXPECT_EQ(Shaking(b.price), !c.starts) << "the price tag shakes on a refusal";
    EXPECT_EQ(Shaking(CoinsDisplay()), !c.starts) << "and so does the coins display";
    if (c.starts) {
      // Calls the handler directly while the boost from the first click is still active.
      b.button->OnClick();
      EXPECT_EQ(Framework::Coins::Value(), c.coinsAfter) << "a power-up already running costs nothing";
    }
    // Destroyed objects go at the end of the frame. The step makes sure that the next case has no
    // second button or player reacting to the same events.
    Engine::Destroy(b.button->gameObject());
    Engine::Destroy(player->gameObject());
    Step();
  }
}

TEST_F(HudTest, TheCountdownRunsForTheDurationOfItsOwnKindAndEmptiesOnAStop) {
  // Two kinds side by side, so that a button reacting to the wrong kind's start would show.
  PowerUpButton speedButton = MakePowerUpButton("Framework.Powerups.SpeedPowerUp", 100);
  PowerUpButton jumpButton = MakePowerUpButton("Framework.Powerups.JumpPowerUp", 150);
  BaseCharacter* player = SpawnPlayer();
  ASSERT_NE(player, nullptr);
  Announce(player);
  auto* companion = player->GetComponent<FrameworkCharacter>();
  EXPECT_EQ(jumpButton.fill->fillAmount(), 0.0f) << "a shown countdown starts empty";

  // Enough for either button, so the price plays no part in this test.
  Framework::Coins::SetValue(1000);
  ASSERT_TRUE(jumpButton.button->Button()->Click());
  ASSERT_TRUE(companion->IsPowerUpActive<JumpPowerUp>());
  EXPECT_EQ(jumpButton.timer->Value(), 10) << "the Player template's jump boost runs 10 s";
  EXPECT_EQ(jumpButton.timer->StartValue(), 10);
  EXPECT_EQ(jumpButton.timer->TimerText()->text(), "00:10");
  // The fill is the value divided by the start value: 10 / 10 = 1.
  EXPECT_FLOAT_EQ(jumpButton.fill->fillAmount(), 1.0f);
  EXPECT_EQ(speedButton.timer->Value(), 0) << "another kind's button stays still";

  // Three ticks and a little more, so the third has surely run: 10 - 3 = 7, and the fill is 7 / 10
  // = 0.7.
  StepSeconds(3.05f);
  EXPECT_EQ(jumpButton.timer->Value(), 7);
  EXPECT_EQ(jumpButton.timer->TimerText()->text(), "00:07");
  EXPECT_FLOAT_EQ(jumpButton.fill->fillAmount(), 0.7f);

  companion->TryStopPowerUp<JumpPowerUp>();
  // Checked without a frame in between: the stop event empties the countdown at once instead of
  // letting it run on.
  EXPECT_EQ(jumpButton.timer->Value(), 0);
  EXPECT_EQ(jumpButton.fill->fillAmount(), 0.0f);

  // A hidden button does not follow the starts.
  jumpButton.button->gameObject()->SetActive(false);
  // Started on the character and not by a click, so the only link to the button is the event it no
  // longer hears.
  ASSERT_TRUE(companion->TryStartPowerUp<JumpPowerUp>());
  EXPECT_EQ(jumpButton.timer->Value(), 0);
}

TEST_F(HudTest, FreePowerUpsHideThePriceCostNothingAndWaitEightSeconds) {
  // Set before the buttons are made, because each decides on waking whether to show its price.
  Framework::FrameworkManager::FrameworkData()->m_ABFreePowerups = true;
  PowerUpButton speedButton = MakePowerUpButton("Framework.Powerups.SpeedPowerUp", 100);
  PowerUpButton jumpButton = MakePowerUpButton("Framework.Powerups.JumpPowerUp", 150);
  EXPECT_FALSE(jumpButton.price->activeSelf()) << "no price tag when power-ups are free";
  // Hidden by hand, so that the announcement has something to bring back. With free power-ups a
  // button hears it even while hidden.
  jumpButton.button->gameObject()->SetActive(false);
  BaseCharacter* player = SpawnPlayer();
  ASSERT_NE(player, nullptr);
  Announce(player);
  EXPECT_TRUE(jumpButton.button->gameObject()->activeSelf()) << "shown once a character is attached";
  auto* jump = player->GetComponent<FrameworkCharacter>()->GetPowerUp<JumpPowerUp>();
  // Separates the two times: the boost ends after 2 s, while the free countdown runs 8 s
  // regardless.
  jump->m_Duration = 2;  // ends well before the free countdown

  Framework::Coins::SetValue(0);
  ASSERT_TRUE(jumpButton.button->Button()->Click());
  EXPECT_TRUE(jump->IsActive()) << "free: a wallet of 0 still buys";
  EXPECT_EQ(Framework::Coins::Value(), 0);
  EXPECT_FALSE(Shaking(jumpButton.price));
  EXPECT_EQ(jumpButton.timer->Value(), UIPowerUpButton::kFreePowerUpSeconds);
  EXPECT_EQ(speedButton.timer->Value(), UIPowerUpButton::kFreePowerUpSeconds) << "free: every start runs every button";

  // Past the end of the boost but within the countdown: 8 - 3 = 5.
  StepSeconds(3.05f);
  ASSERT_FALSE(jump->IsActive()) << "the boost's own 2 s are over";
  EXPECT_EQ(jumpButton.timer->Value(), 5);
  // The boost is over, so only the running countdown can be what refuses this click.
  jumpButton.button->OnClick();
  EXPECT_FALSE(jump->IsActive()) << "no new start while the countdown runs";

  // 3.05 + 5.0 = 8.05 s after the start, so the eighth tick has run and the button accepts a start
  // again.
  StepSeconds(5.0f);
  EXPECT_EQ(jumpButton.timer->Value(), 0);
  jumpButton.button->OnClick();
  EXPECT_TRUE(jump->IsActive());
}

TEST_F(HudTest, TheElevatorHudCarriesEveryMonitorAndEachFloorsPlayerIsAttached) {
  // Created before the floor starts, so it sees the messages logged while the mode and its HUD are
  // loaded.
  Engine::LogCapture log;
  ASSERT_TRUE(StartFloorFromMenu());
  // A message naming this file means that something in the HUD's data did not load cleanly. The
  // text is printed, so the failure shows which part.
  for (const auto& entry : log.Entries())
    EXPECT_EQ(entry.message.find("LiftMode.json"), std::string::npos) << entry.message;
  Step();
  auto* player = Controller::Character::PlayerCharacter::Local();
  ASSERT_NE(player, nullptr);

  // The argument includes inactive objects. The interact button needs it, since it is found below
  // while hidden. A size of exactly one also rules out a monitor left over from another HUD.
  const auto health = Engine::FindObjectsOfType<UIHealthMonitor>(true);
  ASSERT_EQ(health.size(), 1u);
  EXPECT_EQ(health[0]->Character(), player);
  // Compared with the character's current hit points and not with 3, so a change of the template
  // does not break this test.
  EXPECT_EQ(health[0]->m_Content->transform()->childCount(), player->Health()->CurrentHealth());
  const auto flash = Engine::FindObjectsOfType<UIHealthFlashMonitor>(true);
  ASSERT_EQ(flash.size(), 1u);
  EXPECT_FALSE(flash[0]->m_FlashImage->gameObject()->activeSelf());
  const auto stamina = Engine::FindObjectsOfType<UIStaminaBar>(true);
  ASSERT_EQ(stamina.size(), 1u);
  // Not null only if the bar has attached to the player and found its sprint ability.
  EXPECT_NE(stamina[0]->SprintAbility(), nullptr);
  const auto interact = Engine::FindObjectsOfType<UIInteractButton>(true);
  ASSERT_EQ(interact.size(), 1u);
  EXPECT_EQ(interact[0]->Character(), player);
  EXPECT_FALSE(interact[0]->gameObject()->activeSelf()) << "until the player stands at a machine";

  // One button per power-up kind the player owns, each with its price and countdown.
  const auto buttons = Engine::FindObjectsOfType<UIPowerUpButton>(true);
  ASSERT_EQ(buttons.size(), 2u);
  auto* companion = player->GetComponent<FrameworkCharacter>();
  // The checks depend on the order of the result: the speed button comes first in the HUD, then
  // the jump button.
  EXPECT_EQ(buttons[0]->PowerUp(), companion->GetPowerUp<SpeedPowerUp>());
  EXPECT_EQ(buttons[1]->PowerUp(), companion->GetPowerUp<JumpPowerUp>());
  for (UIPowerUpButton* button : buttons) {
    SCOPED_TRACE(button->name());
    ASSERT_NE(button->PowerUp(), nullptr);
    // The price is held twice, in the button and in the power-up, and nothing but this check ties
    // the two values together.
    EXPECT_EQ(button->m_Price, button->PowerUp()->Price()) << "the button asks what the power-up is worth";
    EXPECT_EQ(button->m_PriceText->text(), std::to_string(button->m_Price));
    ASSERT_NE(button->m_UITimer.Get(), nullptr);
    EXPECT_EQ(button->m_UITimer->changeStep, -1);
    EXPECT_NE(button->m_UITimer->TimerText(), nullptr);
    // Looks at the parents too, so it also fails if the HUD around the button is hidden.
    EXPECT_TRUE(button->gameObject()->activeInHierarchy());
  }
  Framework::Coins::SetValue(1000);
  ASSERT_TRUE(buttons[1]->Button()->Click());
  EXPECT_TRUE(companion->IsPowerUpActive<JumpPowerUp>());
  // The real HUD takes the time from the power-up itself, so no number is fixed here.
  EXPECT_EQ(buttons[1]->m_UITimer->Value(), companion->GetPowerUp<JumpPowerUp>()->Duration());
  EXPECT_EQ(Framework::Coins::Value(), 1000 - buttons[1]->m_Price);
}

}  // namespace
}  // namespace UiTest
