// The goal markers' bookkeeping: markers made from their template under the indicator, in order,
// hidden until the local player is attached, removed one by one (the first for a target) or all at
// once, and bad requests refused with a message.
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "character/BaseCharacter.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/ui/Canvas.h"
#include "tests/ui/UiTestWorld.h"
#include "toolkit/EventHandler.h"
#include "ui/Indicator.h"
#include "ui/OffScreenIndicator.h"

namespace UiTest {
namespace {

using Framework::UI::Indicator;
using Framework::UI::OffScreenIndicator;
using Toolkit::CharacterEvents;
using Toolkit::EventHandler;

// Drives an OffScreenIndicator through its public calls in a small hand-built world and compares
// the list it reports with what the scene holds. The constructor makes the indicator, loads the
// marker template and creates three targets, so a test begins with no markers and no player. A
// test that needs a player calls AttachPlayer; TargetsInList turns the marker list into targets
// that can be compared in one check. Where a removed object has to be really gone, Step() runs a
// frame before the check.
class IndicatorTest : public UiFixture {
 protected:
  IndicatorTest() {
    indicator = world.CreateObject("OffScreenIndicator")->AddComponent<OffScreenIndicator>();
    marker = Engine::Resources::Load<Engine::Template>("Templates/UI/MachineIndicator");
    for (int i = 0; i < 3; ++i) targets.push_back(world.CreateObject("Machine")->transform());
  }
  // Announces the character with the spawn event and hands nothing to the indicator, so the
  // indicator must already be subscribed when this is called.
  void AttachPlayer() {
    Engine::SceneObject* player = world.CreateObject("Player");
    auto* character = player->AddComponent<Controller::Character::BaseCharacter>();
    EventHandler::Execute<Controller::Character::BaseCharacter*>(CharacterEvents::OnLocalCharacterSpawned, character);
  }
  // Gives one entry per marker in list order, so a target with two markers appears twice. It reads
  // through each entry and therefore relies on the list holding no destroyed marker.
  std::vector<Engine::Transform*> TargetsInList() {
    std::vector<Engine::Transform*> out;
    for (const auto& i : indicator->Indicators()) out.push_back(i->Target());
    return out;
  }

  OffScreenIndicator* indicator = nullptr;
  std::shared_ptr<Engine::Template> marker;
  std::vector<Engine::Transform*> targets;
};

TEST_F(IndicatorTest, MarkersWaitHiddenForThePlayerAndShowOnceAttached) {
  // SetTarget returns null for a null template, so a failed load stops the test here.
  ASSERT_NE(marker, nullptr);
  Indicator* first = indicator->SetTarget(targets[0], {0, 1, 0}, marker);
  Indicator* second = indicator->SetTarget(targets[1], {0, 0, 0}, marker);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->transform()->parent(), indicator->transform());
  EXPECT_EQ(first->Target(), targets[0]);
  EXPECT_EQ(first->Offset(), Engine::Vector3(0, 1, 0));
  EXPECT_EQ(TargetsInList(), (std::vector<Engine::Transform*>{targets[0], targets[1]})) << "creation order";
  // activeSelf is the marker's own flag, so a hidden parent could not make this pass.
  EXPECT_FALSE(first->gameObject()->activeSelf());
  EXPECT_FALSE(second->gameObject()->activeSelf());

  AttachPlayer();
  EXPECT_NE(indicator->Character(), nullptr);
  // No Step() since the event: the waiting markers have to be shown inside the event call itself.
  EXPECT_TRUE(first->gameObject()->activeSelf());
  EXPECT_TRUE(second->gameObject()->activeSelf());
  Indicator* third = indicator->SetTarget(targets[2], {0, 0, 0}, marker);
  EXPECT_TRUE(third->gameObject()->activeSelf()) << "with a player attached a new marker shows at once";
}

TEST_F(IndicatorTest, RemoveTargetTakesTheFirstMarkerOfItsTargetOnly) {
  indicator->SetTarget(targets[0], {0, 1, 0}, marker);
  Indicator* twin = indicator->SetTarget(targets[1], {0, 1, 0}, marker);
  // Same target as twin with another offset, so the returned pointers are what tells the two
  // markers apart.
  Indicator* twin2 = indicator->SetTarget(targets[1], {0, 2, 0}, marker);
  indicator->RemoveTarget(targets[1]);
  EXPECT_EQ(TargetsInList(), (std::vector<Engine::Transform*>{targets[0], targets[1]}));
  // The targets went from {0, 1, 1} to {0, 1}, which looks the same whichever twin left; the
  // pointer proves the later one stayed.
  EXPECT_EQ(indicator->Indicators().back().Get(), twin2);
  // The raw pointer must not be used after the frame that destroys the marker, so a Ref is taken
  // first; it tests false once its object is gone.
  Engine::Ref<Indicator> removed(twin);
  Step();
  EXPECT_FALSE(removed) << "the removed marker is destroyed";

  indicator->RemoveTarget(targets[2]);  // no marker for it: nothing happens
  EXPECT_EQ(indicator->Indicators().size(), 2u);
  indicator->RemoveTarget(nullptr);
  EXPECT_EQ(indicator->Indicators().size(), 2u);

  indicator->RemoveAllTargets();
  // The list is empty as soon as the call returns, while the marker objects are counted after a
  // frame.
  EXPECT_TRUE(indicator->Indicators().empty());
  Step();
  EXPECT_EQ(indicator->transform()->childCount(), 0);
}

TEST_F(IndicatorTest, AMarkerDestroyedFromOutsideLeavesTheList) {
  Indicator* a = indicator->SetTarget(targets[0], {0, 0, 0}, marker);
  indicator->SetTarget(targets[1], {0, 0, 0}, marker);
  // DestroyImmediate takes the object away at once, so the list is checked without a Step().
  Engine::DestroyImmediate(a->gameObject());
  EXPECT_EQ(TargetsInList(), std::vector<Engine::Transform*>{targets[1]});
  indicator->RemoveTarget(targets[0]);
  EXPECT_EQ(indicator->Indicators().size(), 1u);
  AttachPlayer();  // showing the markers skips the gone one
  EXPECT_TRUE(indicator->Indicators().front()->gameObject()->activeSelf());
}

TEST_F(IndicatorTest, BadRequestsAreRefusedWithAMessage) {
  // This template parses well and can be copied, so its request fails later than the other two:
  // the copy has to be searched before the missing Indicator shows.
  auto noIndicator = std::make_shared<Engine::Template>();
  ASSERT_TRUE(noIndicator->Parse(nlohmann::json::parse(R"({"$type": "Template", "root": {"name": "Plain"}})"),
                                 "Templates/UI/Plain.json"));
  // Capturing starts after Parse, so the count of 3 is one error for each refused request.
  Engine::LogCapture log;
  EXPECT_EQ(indicator->SetTarget(nullptr, {0, 0, 0}, marker), nullptr);
  EXPECT_EQ(indicator->SetTarget(targets[0], {0, 0, 0}, nullptr), nullptr);
  EXPECT_EQ(indicator->SetTarget(targets[0], {0, 0, 0}, noIndicator), nullptr);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 3);
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "has no Indicator"));
  EXPECT_TRUE(indicator->Indicators().empty());
  Step();
  EXPECT_EQ(indicator->transform()->childCount(), 0) << "the copy without an Indicator is not left behind";
}

TEST_F(IndicatorTest, TheScreenBoundsAreTakenBeforeTheFirstFrame) {
  Engine::Canvas::SetScreenSize({1000, 500});
  Step();
  // The centre is half of 1000 x 500; the bounds are 0.9 of that half: 0.9 * 500 = 450 and 0.9 *
  // 250 = 225.
  EXPECT_EQ(indicator->ScreenCentre(), Engine::Vector3(500, 250, 0));
  EXPECT_FLOAT_EQ(indicator->ScreenBounds().x, 450);
  EXPECT_FLOAT_EQ(indicator->ScreenBounds().y, 225);
  // The screen size is static and outlives the fixture. The checks above are EXPECTs, which do not
  // leave the function, so this line is reached even when one fails.
  Engine::Canvas::SetScreenSize({1920, 1080});
}

}  // namespace
}  // namespace UiTest
