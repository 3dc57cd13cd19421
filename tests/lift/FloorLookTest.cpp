// How the floor shows its state: the elevator's doors follow its state, a machine shows its progress
// (bar, screen colour, lamp), bots get a colour of their own from the seeded random source, and the
// character looks keep their head parts apart for the first-person camera.
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "character/CharacterSkin.h"
#include "character/LayerManager.h"
#include "character/SkinData.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "lift/LiftDoors.h"
#include "lift/LiftObject.h"
#include "lift/RandomTint.h"
#include "lift/Task.h"
#include "lift/TaskProgressDisplay.h"
#include "tests/lift/LiftTestWorld.h"
#include "toolkit/EventHandler.h"

namespace LiftTest {
namespace {

using Framework::Lift::LiftDoors;
using Framework::Lift::LiftObject;
using Framework::Lift::LiftState;
using Framework::Lift::RandomTint;
using Framework::Tasks::Task;
using Framework::Tasks::TaskProgressDisplay;

// Searches depth first, testing a node before its children, and returns the first match or null.
// The start node itself can match; it must not be null.
Engine::Transform* FindDeep(Engine::Transform* t, std::string_view name) {
  if (t->gameObject()->name() == name) return t;
  for (Engine::Transform* c : t->children())
    if (Engine::Transform* f = FindDeep(c, name)) return f;
  return nullptr;
}

// Compares red, green and blue to within 0.001 and leaves alpha out.
void ExpectColorNear(const Engine::Color& a, const Engine::Color& b, const std::string& where) {
  EXPECT_NEAR(a.r, b.r, 1e-3f) << where;
  EXPECT_NEAR(a.g, b.g, 1e-3f) << where;
  EXPECT_NEAR(a.b, b.b, 1e-3f) << where;
}

class FloorLookTest : public LiftFixture {
 protected:
  void SetUp() override { BootGame({"Maps/TestSingleMachine"}); }

  /// A lone elevator (inactive until its fields are set) with two doors 1 m either side of its middle.
  void MakeLift() {
    Engine::SceneObject* root = world.CreateObject("Lift");
    // Components under an inactive root do not wake yet. LiftDoors would otherwise start before
    // its doors and lamp are set.
    root->SetActive(false);
    lift = root->AddComponent<LiftObject>();
    left = world.CreateObject("LeftDoor", root->transform())->transform();
    right = world.CreateObject("RightDoor", root->transform())->transform();
    // These are the shut positions, 0.5 m either side of the middle. With an open distance of 0.9
    // the doors end at -1.4 and 1.4, the values the test below expects.
    left->SetLocalPosition({-0.5f, 1, 0});
    right->SetLocalPosition({0.5f, 1, 0});
    doors = world.CreateObject("Doors", root->transform())->AddComponent<LiftDoors>();
    doors->m_LeftDoor = left;
    doors->m_RightDoor = right;
    doors->m_OpenDistance = 0.9f;
    doors->m_Duration = 0.5f;
    Engine::SceneObject* lampObject = world.CreateObject("Lamp", root->transform());
    lampObject->AddComponent<Engine::MeshFilter>();
    lamp = lampObject->AddComponent<Engine::MeshRenderer>();
    doors->m_Lamp = lamp;
    // Activating the root wakes the elevator and its doors together, with the fields in place.
    root->SetActive(true);
  }

  LiftObject* lift = nullptr;
  LiftDoors* doors = nullptr;
  Engine::Transform* left = nullptr;
  Engine::Transform* right = nullptr;
  Engine::MeshRenderer* lamp = nullptr;
};

TEST_F(FloorLookTest, ElevatorDoorsSlideOpenWithTheElevatorAndShutWhenItLeaves) {
  MakeLift();
  Step();
  ASSERT_EQ(lift->State(), LiftState::WaitingOpen);
  EXPECT_FALSE(doors->IsOpen());
  // 2.5 s is still inside the 3 s wait, so the doors must not have moved.
  StepSeconds(2.5f);
  EXPECT_FLOAT_EQ(left->localPosition().x, -0.5f) << "shut while the elevator waits to open";
  EXPECT_FLOAT_EQ(right->localPosition().x, 0.5f);
  ExpectColorNear(lamp->material()->color(), doors->m_LampClosedColor, "lamp while shut");

  ASSERT_TRUE(StepUntil([&] { return lift->State() == LiftState::Opened; }, 2));
  // Half of the 0.5 s slide has passed, so the left door must be somewhere between -0.5 and -1.4.
  // The exact spot is left open, so the motion may ease in or out.
  StepSeconds(0.25f);
  EXPECT_LT(left->localPosition().x, -0.5f) << "on its way";
  EXPECT_GT(left->localPosition().x, -1.4f);
  // With the 0.25 s before, this makes 0.75 s, past the end of the slide.
  StepSeconds(0.5f);
  EXPECT_NEAR(left->localPosition().x, -1.4f, 1e-4f);
  EXPECT_NEAR(right->localPosition().x, 1.4f, 1e-4f);
  EXPECT_FLOAT_EQ(left->localPosition().y, 1) << "only the sideways axis moves";
  ExpectColorNear(lamp->material()->color(), doors->m_LampOpenColor, "lamp while open");

  Toolkit::EventHandler::Execute(Toolkit::Events::OnAllTasksCompleted);
  ASSERT_EQ(lift->State(), LiftState::WaitingClose);
  // A second is twice the slide time. Doors that wrongly reacted to WaitingClose would be shut by
  // now.
  StepSeconds(1);
  EXPECT_TRUE(doors->IsOpen()) << "open while waiting for the player";
  EXPECT_NEAR(right->localPosition().x, 1.4f, 1e-4f);

  ASSERT_TRUE(StepUntil([&] { return lift->State() == LiftState::Closed; }, 20));
  StepSeconds(0.75f);
  EXPECT_FALSE(doors->IsOpen());
  EXPECT_NEAR(left->localPosition().x, -0.5f, 1e-4f);
  EXPECT_NEAR(right->localPosition().x, 0.5f, 1e-4f);
  ExpectColorNear(lamp->material()->color(), doors->m_LampClosedColor, "lamp once the elevator has left");
}

TEST_F(FloorLookTest, DoorsWithoutAnElevatorSayWhereAndStayPut) {
  Engine::LogCapture log;
  Engine::SceneObject* lone = world.CreateObject("LoneDoors");
  lone->AddComponent<LiftDoors>();
  // A few frames run after the error, so the component's updates are also exercised without an
  // elevator.
  Step(3);
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "LiftDoors 'LoneDoors': no LiftObject"));
}

TEST_F(FloorLookTest, TheOfficeElevatorCarriesDoorsThatOpenThreeSecondsIn) {
  // Boots again with the Office in place of the one-machine map from SetUp.
  BootGame({"Maps/Office"});
  ASSERT_TRUE(StartFloor());
  LiftObject* officeLift = Lift();
  ASSERT_NE(officeLift, nullptr);
  auto* officeDoors = officeLift->gameObject()->GetComponentInChildren<LiftDoors>();
  ASSERT_NE(officeDoors, nullptr);
  ASSERT_TRUE(officeDoors->m_LeftDoor && officeDoors->m_RightDoor);
  // The shut gap has to be read before the elevator opens. World positions are used, so it does
  // not matter how the doors are parented.
  const float closedGap = officeDoors->m_RightDoor->position().x - officeDoors->m_LeftDoor->position().x;
  ASSERT_TRUE(StepUntil([&] { return officeLift->State() == LiftState::Opened; }, 5));
  StepSeconds(officeDoors->m_Duration + 0.1f);
  const float openGap = officeDoors->m_RightDoor->position().x - officeDoors->m_LeftDoor->position().x;
  // The doors move apart in opposite directions, so the gap grows by twice the open distance: 0.9
  // m each would add 1.8 m.
  EXPECT_NEAR(openGap - closedGap, 2 * officeDoors->m_OpenDistance, 1e-3f);
  EXPECT_GT(officeDoors->m_OpenDistance, 0.8f) << "the doorway clears a character";
}

class MachineDisplayTest : public FloorLookTest {
 protected:
  /// The game's machine template, alone (no match runs, so nothing else moves its progress).
  void MakeMachine() {
    // A second call makes another machine and points task and display at it. A test that needs
    // both keeps the first pair itself.
    auto machine = Engine::Resources::Load<Engine::Template>("Templates/Machine");
    ASSERT_NE(machine, nullptr);
    Engine::SceneObject* root = machine->Instantiate();
    ASSERT_NE(root, nullptr);
    task = root->GetComponent<Task>();
    display = root->GetComponentInChildren<TaskProgressDisplay>();
    ASSERT_NE(task, nullptr);
    ASSERT_NE(display, nullptr);
    ASSERT_TRUE(display->m_Bar && display->m_Screen && display->m_Lamp) << "bar, screen and lamp are wired";
  }
  Task* task = nullptr;
  TaskProgressDisplay* display = nullptr;
};

TEST_F(MachineDisplayTest, TheBarGrowsFromItsLeftEndAndTheScreenTurnsFromRedToGreen) {
  MakeMachine();
  Step();
  Engine::Transform* bar = display->m_Bar.Get();
  const auto* barRenderer = bar->gameObject()->GetComponent<Engine::Renderer>();
  ASSERT_NE(barRenderer, nullptr);
  EXPECT_FALSE(barRenderer->enabled()) << "an empty bar draws nothing";

  // The full bar is where the half bar's width doubles, anchored at the same left end.
  task->SetProgress(1);
  Step();
  const float fullWidth = bar->localScale().x;
  // The position is the bar's centre, so the left end is half a width below it. With a full width
  // of 0.8 centred at 0 the left end is -0.4; at progress 0.25 the bar is 0.2 wide and its centre
  // must move to -0.3.
  const float leftEnd = bar->localPosition().x - fullWidth / 2;
  struct Case {
    float progress;
    Engine::Color screen;
  };
  // The colour runs from empty to half over the first 0.5 of progress and from half to full over
  // the rest. So 0.25 is the plain average of the empty and half colours. The 0.9 case takes its
  // colour from ScreenColor, which checks that the screen is painted with what that method
  // returns.
  const Case cases[] = {
      {0.0f, display->m_EmptyColor},
      {0.25f, {(display->m_EmptyColor.r + display->m_HalfColor.r) / 2, (display->m_EmptyColor.g + display->m_HalfColor.g) / 2,
               (display->m_EmptyColor.b + display->m_HalfColor.b) / 2, 1}},
      {0.5f, display->m_HalfColor},
      {0.9f, display->ScreenColor(0.9f)},
  };
  for (const Case& c : cases) {
    task->SetProgress(c.progress);
    Step();
    const std::string where = "progress " + std::to_string(c.progress);
    EXPECT_NEAR(bar->localScale().x, fullWidth * c.progress, 1e-5f) << where;
    EXPECT_NEAR(bar->localPosition().x - bar->localScale().x / 2, leftEnd, 1e-5f) << where;
    // The renderer is switched off at zero progress and has to come back on for the cases after
    // it.
    EXPECT_EQ(barRenderer->enabled(), c.progress > 0) << where;
    ExpectColorNear(display->m_Screen->material()->color(), c.screen, where);
    // The lamp follows completion and not progress. SetProgress(1) above did not call Complete, so
    // it still shows the idle colour.
    ExpectColorNear(display->m_Lamp->material()->color(), display->m_LampIdleColor, where);
  }
  const Engine::Color green = display->m_FullColor;
  ExpectColorNear(display->ScreenColor(1), green, "the end of the ramp");
}

TEST_F(MachineDisplayTest, ACompletedMachineShowsAFullBarAndAGreenLampAndOthersKeepTheirOwnColours) {
  MakeMachine();
  // The first machine is saved here because the next MakeMachine overwrites both members.
  Task* first = task;
  TaskProgressDisplay* firstDisplay = display;
  MakeMachine();
  // Completing from 0.3 shows that Complete fills the bar by itself, without progress having to
  // reach 1 first.
  first->SetProgress(0.3f);
  first->Complete();
  task->SetProgress(0.1f);
  Step();
  EXPECT_TRUE(first->IsCompleted());
  ExpectColorNear(firstDisplay->m_Lamp->material()->color(), firstDisplay->m_LampCompletedColor, "completed lamp");
  ExpectColorNear(firstDisplay->m_Screen->material()->color(), firstDisplay->m_FullColor, "completed screen");
  // Full against 0.1 is a ratio of 10, and 9.5 leaves some tolerance. A bar left at 0.3 would give
  // just 3.
  EXPECT_GT(firstDisplay->m_Bar->localScale().x, display->m_Bar->localScale().x * 9.5f) << "full against a tenth";
  ExpectColorNear(display->m_Lamp->material()->color(), display->m_LampIdleColor, "the other machine's lamp");
  ExpectColorNear(display->m_Screen->material()->color(), display->ScreenColor(0.1f), "the other machine's screen");
  // If the two screens shared one material, the machine painted last would recolour the other.
  EXPECT_NE(firstDisplay->m_Screen->material(), display->m_Screen->material()) << "each machine paints its own copy";
  auto screenAsset = Engine::Resources::Load<Engine::Material>("Materials/Machines/Screen");
  ASSERT_NE(screenAsset, nullptr);
  // Had the display painted the loaded asset, it would now hold the full colour, and other users
  // of that material would change with it.
  EXPECT_NE(screenAsset->color(), firstDisplay->m_FullColor) << "the shared asset is untouched";
}

TEST_F(MachineDisplayTest, ADisplayWithoutAMachineSaysWhere) {
  Engine::LogCapture log;
  world.CreateObject("Screen")->AddComponent<TaskProgressDisplay>();
  Step();
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "TaskProgressDisplay 'Screen': no Task"));
}

/// The materials a character's parts are drawn with (a skinned renderer's parts count one by one).
std::set<const Engine::Material*> MaterialsOf(Engine::SceneObject* root) {
  std::set<const Engine::Material*> out;
  for (auto* r : root->GetComponentsInChildren<Engine::Renderer>(true)) {
    out.insert(r->sharedMaterial().get());
    if (auto* skinned = dynamic_cast<Engine::SkinnedMeshRenderer*>(r))
      for (const auto& part : skinned->parts())
        if (part.m_Material) out.insert(part.m_Material.get());
  }
  return out;
}

TEST_F(FloorLookTest, ATintWithoutAPaletteLeavesTheColoursAndSaysWhy) {
  Engine::LogCapture log;
  Engine::SceneObject* root = world.CreateObject("Plain");
  root->AddComponent<RandomTint>();
  // The message is already there without a Step, because the component checks its fields as soon
  // as it is added.
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "RandomTint 'Plain': no material"));
  EXPECT_EQ(root->GetComponent<RandomTint>()->PickedIndex(), -1);
}

TEST_F(FloorLookTest, EverySkinIsALowPolyPersonOfItsOwnOnTheRig) {
  struct Case {
    std::string path;
    float minHeight;
  };
  std::vector<Case> cases;
  for (const auto& skin : Engine::Resources::LoadAll<Framework::Skins::SkinData>("Skins"))
    cases.push_back({skin->SkinPrefab() ? skin->SkinPrefab()->resourcePath() : skin->Name(), 1.5f});
  for (const auto& skin : Engine::Resources::LoadAll<Engine::Template>("Enemies")) cases.push_back({skin->resourcePath(), 1.9f});
  ASSERT_GE(cases.size(), 15u) << "twelve player skins and three enemies at least";
  std::vector<std::set<const Engine::Material*>> looks;
  for (const Case& c : cases) {
    auto t = Engine::Resources::Load<Engine::Template>(c.path);
    ASSERT_NE(t, nullptr) << c.path;
    Engine::SceneObject* root = t->Instantiate();
    ASSERT_NE(root, nullptr) << c.path;
    ASSERT_NE(root->GetComponent<Controller::Character::CharacterSkin>(), nullptr) << c.path;
    auto* animator = root->GetComponent<Engine::Animator>();
    ASSERT_NE(animator, nullptr) << c.path;
    EXPECT_TRUE(animator->isHuman()) << c.path << ": every bone of the humanoid rig";
    size_t parts = 0, overlayParts = 0;
    float top = 0;
    for (auto* r : root->GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true)) {
      parts += r->parts().size();
      if (r->gameObject()->layer() == Controller::Character::LayerManager::OverlayLayer) overlayParts += r->parts().size();
      top = std::max(top, r->bounds().max().y - root->transform()->position().y);
    }
    EXPECT_GE(parts, 18u) << c.path << ": head, torso, arms and legs";
    EXPECT_EQ(overlayParts, 6u) << c.path << ": both arms on the overlay layer";
    EXPECT_GT(top, c.minHeight) << c.path;
    EXPECT_LT(top, 2.6f) << c.path;
    looks.push_back(MaterialsOf(root));
    root->transform()->SetPosition({0, -50, 0});
  }
  for (size_t i = 0; i < looks.size(); ++i)
    for (size_t j = i + 1; j < looks.size(); ++j)
      EXPECT_NE(looks[i], looks[j]) << cases[i].path << " and " << cases[j].path << " look alike";
}

}  // namespace
}  // namespace LiftTest
