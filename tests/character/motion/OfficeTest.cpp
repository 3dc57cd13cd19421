// The game's own character templates on the "Office" map's geometry (its boxes read from
// assets/Scenes/Office.json): each template loads cleanly with its motor and abilities in priority
// order, lands on the floor, walks, climbs the stairs of 0.3 m steps, walks the ramp, jumps, and
// falls off the 2 m ledge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/CharacterFootEffects.h"
#include "character/CharacterSkin.h"
#include "character/CharacterSkinHandler.h"
#include "character/Hang.h"
#include "character/MovementAbilities.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "tests/character/motion/MotionTestWorld.h"

namespace MotionTest {
namespace {

using Controller::Character::Fall;
using Controller::Character::Hang;
using Controller::Character::HeightChange;
using Controller::Character::Jump;
using Controller::Character::SpeedChange;
using Controller::Character::Sprint;
using Start = Ability::AbilityStartType;
using Stop = Ability::AbilityStopType;

class OfficeTest : public MotionWorld {
 protected:
  OfficeTest() { boxes = AddMapBoxes("Office"); }
  ~OfficeTest() override { Engine::Resources::Clear(); }

  int boxes = 0;
};

TEST_F(OfficeTest, TemplatesCarryTheMotorAndTheirAbilitiesInPriorityOrder) {
  ASSERT_GT(boxes, 20) << "the Office map's geometry was not read";
  struct Row {
    const char* type;
    Start start;
    Stop stop;
    std::vector<std::string> inputs;
    int animatorIndex;
  };
  const std::vector<Row> player = {{"Hang", Start::Automatic, Stop::Manual, {}, 6},
                                   {"Jump", Start::ButtonDown, Stop::Automatic, {"Jump"}, 1},
                                   {"Fall", Start::Automatic, Stop::Automatic, {}, 2},
                                   {"HeightChange", Start::ButtonDown, Stop::ButtonUp, {"Crouch"}, 3},
                                   {"Sprint", Start::ButtonDownContinuous, Stop::ButtonUp, {"Sprint"}, -1},
                                   {"SpeedChange", Start::Manual, Stop::Manual, {}, -1}};
  const std::vector<Row> bot = {{"Hang", Start::Automatic, Stop::Manual, {}, 6},
                                {"Jump", Start::Manual, Stop::Automatic, {}, 1},
                                {"Fall", Start::Automatic, Stop::Automatic, {}, 2},
                                {"HeightChange", Start::Manual, Stop::Manual, {}, 3},
                                {"Sprint", Start::Manual, Stop::Manual, {}, -1},
                                {"SpeedChange", Start::Manual, Stop::Manual, {}, -1}};
  const std::vector<Row> enemy = {{"Jump", Start::Manual, Stop::Automatic, {}, 1},
                                  {"Fall", Start::Automatic, Stop::Automatic, {}, 2},
                                  {"SpeedChange", Start::Manual, Stop::Manual, {}, -1}};
  const std::pair<const char*, const std::vector<Row>*> templates[] = {{"Player", &player}, {"Bot", &bot}, {"Enemy", &enemy}};
  float x = -4;
  for (const auto& [name, rows] : templates) {
    SCOPED_TRACE(name);
    TestCharacter c = Spawn(name, {x, 0.5f, -16});
    x += 4;
    if (!c.abilities) continue;
    // Each movement ability is there with its start and stop types, input names and animator index,
    // and they come in this priority order (abilities of other kinds may sit between them).
    const auto& list = c.abilities->Abilities();
    int previous = -1;
    for (const Row& row : *rows) {
      const Ability* found = nullptr;
      for (const auto& ability : list)
        if (ability && std::string(ability->TypeName()) == row.type) found = ability.get();
      ASSERT_NE(found, nullptr) << row.type;
      EXPECT_GT(found->Index(), previous) << row.type << " is out of priority order";
      previous = found->Index();
      EXPECT_EQ(found->StartType(), row.start) << row.type;
      EXPECT_EQ(found->StopType(), row.stop) << row.type;
      EXPECT_EQ(found->m_InputNames, row.inputs) << row.type;
      EXPECT_EQ(found->AbilityIndexParameter(), row.animatorIndex) << row.type;
    }
    EXPECT_EQ(c.motor->CharacterCollider(), c.capsule) << "the capsule on the object is the body capsule";
    EXPECT_EQ(c.motor->MovementTypes().size(), 2u);
    // Spawned half a metre up, they drop onto the floor.
    StepSeconds(1.5f);
    EXPECT_TRUE(c.motor->IsGrounded());
    EXPECT_NEAR(c.Position().y, 0.0f, 0.03f);
  }
}

// Walking is driven through the base handler, so the bot template walks; the player's handler reads
// the input devices instead.
TEST_F(OfficeTest, CharactersClimbTheStairsWalkTheRampJumpAndFallOffTheLedge) {
  // Stairs of 0.3 m steps going north at x = -14, from z = -5 up to the 1.2 m landing.
  TestCharacter stairs = Spawn("Bot", {-14, 0, -7});
  stairs.handler->SetInput(0, 1);
  StepSeconds(8);
  EXPECT_NEAR(stairs.Position().y, 1.2f, 0.03f);
  EXPECT_GT(stairs.Position().z, -2.0f);

  // The 14° ramp going north at x = 5.5 up to its 1.5 m platform.
  TestCharacter ramp = Spawn("Bot", {5.5f, 0, -8});
  ramp.handler->SetInput(0, 1);
  StepSeconds(14);
  EXPECT_NEAR(ramp.Position().y, 1.5f, 0.03f);
  EXPECT_GT(ramp.Position().z, 0.2f);

  // A jump on the open floor rises over a metre; the fall after its top ends on landing.
  TestCharacter jumper = Spawn("Player", {0, 0, -14});
  StepFixed(5);
  ASSERT_TRUE(jumper.abilities->TryStartAbility<Jump>());
  float top = 0;
  bool fell = false;
  for (int i = 0; i < 150; ++i) {
    StepFixed();
    top = std::max(top, jumper.Position().y);
    fell |= jumper.Get<Fall>()->IsActive();
  }
  EXPECT_GT(top, 1.0f);
  EXPECT_TRUE(fell);
  EXPECT_FALSE(jumper.Get<Fall>()->IsActive());
  EXPECT_NEAR(jumper.Position().y, 0.0f, 0.03f);

  // Off the 2 m ledge (x -17..-11, z 9.5..14.5) to the south: a fall that ends on the floor.
  TestCharacter ledge = Spawn("Bot", {-14, 2, 10}, 180);
  StepFixed(5);
  ASSERT_NEAR(ledge.Position().y, 2.0f, 0.03f);
  ledge.handler->SetYaw(180);
  ledge.handler->SetInput(0, 1);
  bool falling = false;
  for (int i = 0; i < 250; ++i) {
    StepFixed();
    falling |= ledge.Get<Fall>()->IsActive();
  }
  EXPECT_TRUE(falling);
  EXPECT_NEAR(ledge.Position().y, 0.0f, 0.03f);
}

TEST_F(OfficeTest, CrouchAndSprintFromTheTemplates) {
  TestCharacter c = Spawn("Bot", {-4, 0, -14});
  StepFixed(5);
  const float height = c.capsule->height();
  ASSERT_TRUE(c.abilities->TryStartAbility<HeightChange>());
  EXPECT_FLOAT_EQ(c.capsule->height(), height - 0.4f);
  ASSERT_TRUE(c.abilities->TryStopAbility<HeightChange>());
  EXPECT_FLOAT_EQ(c.capsule->height(), height);
  ASSERT_TRUE(c.abilities->TryStartAbility<Sprint>());
  c.handler->SetInput(0, 1);
  StepSeconds(1.5f);
  EXPECT_NEAR(glm::length(c.motor->MotorThrottle()), 4 * 0.18f / 0.27f, 1e-2f);
}

// The player jumps at the 2 m ledge (x -17..-11, z 9.5..14.5), catches it, and the climb clip of the
// template's animator carries it onto the top, where the clip's event leaves it standing.
TEST_F(OfficeTest, ThePlayerJumpsAtTheTwoMetreLedgeHangsAndClimbsOnTop) {
  TestCharacter c = Spawn("Player", {-14, 0, 9.1f});
  StepFixed(5);
  Hang* hang = c.Get<Hang>();
  ASSERT_NE(hang, nullptr);
  ASSERT_TRUE(c.abilities->TryStartAbility<Jump>());
  bool hung = false;
  for (int i = 0; i < 200 && !(hung && !hang->IsActive()); ++i) {
    StepFixed();
    hung |= hang->IsActive();
  }
  ASSERT_TRUE(hung);
  EXPECT_FALSE(hang->IsActive());
  EXPECT_NEAR(c.Position().y, 2.0f, 1e-3f);
  EXPECT_NEAR(c.Position().z, 9.1f + 0.7f, 0.02f) << "0.2 m past the probe point half a metre ahead";
  StepSeconds(0.5f);
  EXPECT_TRUE(c.motor->IsGrounded());
  EXPECT_NEAR(c.Position().y, 2.0f, 0.03f);
}

}  // namespace
}  // namespace MotionTest

namespace MotionTest {
namespace {

/// The step and landing sounds heard so far, with the game time each was asked for.
struct Heard {
  std::vector<float> steps;
  int landings = 0;
};
Heard Listen() {
  Heard heard;
  for (const auto& e : static_cast<Engine::NullAudioBackend&>(Engine::Audio::backend()).events()) {
    if (e.kind != Engine::NullAudioBackend::Kind::OneShot) continue;
    if (e.clip.rfind("Step", 0) == 0) heard.steps.push_back(e.time);
    if (e.clip == "Land") ++heard.landings;
  }
  return heard;
}

TEST_F(OfficeTest, FootstepsFollowTheFeetOfAnUnseenWalkerAndCarryByGait) {
  // Nothing renders here, so the bot's animator culls its transforms: the legs must still move.
  TestCharacter walker = Spawn("Bot", {-4, 0, -14});
  auto* feet = walker.object->GetComponent<Controller::Character::CharacterFootEffects>();
  ASSERT_NE(feet, nullptr);
  ASSERT_EQ(feet->Feet().size(), 2u) << "found on the skin change";
  ASSERT_TRUE(feet->enabled());
  auto* source = feet->m_AudioSource.Get();
  ASSERT_NE(source, nullptr);

  StepSeconds(1.5f);
  EXPECT_TRUE(Listen().steps.empty()) << "standing still is silent";

  walker.handler->SetInput(0, 1);
  StepSeconds(4);
  const Heard walking = Listen();
  // The run cycle is 0.7 s with two footfalls: about eleven in four seconds, never two at once.
  EXPECT_GE(walking.steps.size(), 8u);
  EXPECT_LE(walking.steps.size(), 14u);
  for (size_t i = 1; i < walking.steps.size(); ++i)
    EXPECT_GT(walking.steps[i] - walking.steps[i - 1], 0.2f) << "step " << i << " came right after the other foot";
  EXPECT_FLOAT_EQ(source->m_MaxDistance, feet->m_WalkSpreadDistance);

  ASSERT_TRUE(walker.abilities->TryStartAbility<Sprint>());
  StepSeconds(1);
  EXPECT_GT(Listen().steps.size(), walking.steps.size());
  EXPECT_FLOAT_EQ(source->m_MaxDistance, feet->m_RunSpreadDistance);
  ASSERT_TRUE(walker.abilities->TryStartAbility<HeightChange>());
  const size_t before = Listen().steps.size();
  StepSeconds(2);
  ASSERT_GT(Listen().steps.size(), before) << "crouched steps sound too";
  EXPECT_FLOAT_EQ(source->m_MaxDistance, feet->m_CrouchSpreadDistance) << "crouching wins over sprinting";
  EXPECT_EQ(Listen().landings, 0);
}

TEST_F(OfficeTest, AFallSoundsOneLandingAndAMidairWalkNoSteps) {
  // Off the 2 m ledge to the south: a fall, then one landing.
  TestCharacter ledge = Spawn("Bot", {-14, 2, 10}, 180);
  StepFixed(5);
  ledge.handler->SetYaw(180);
  ledge.handler->SetInput(0, 1);
  bool falling = false;
  size_t stepsInAir = 0, stepsBefore = 0;
  for (int i = 0; i < 250; ++i) {
    const bool wasFalling = ledge.Get<Fall>()->IsActive();
    if (!wasFalling) stepsBefore = Listen().steps.size();
    StepFixed();
    if (wasFalling && ledge.Get<Fall>()->IsActive()) stepsInAir += Listen().steps.size() - stepsBefore;
    falling |= ledge.Get<Fall>()->IsActive();
  }
  ASSERT_TRUE(falling);
  EXPECT_EQ(Listen().landings, 1);
  EXPECT_EQ(stepsInAir, 0u) << "no steps while the fall runs";
}

TEST_F(OfficeTest, ASkinWithoutFeetSilencesTheFootstepsUntilTheNextSkin) {
  TestCharacter c = Spawn("Bot", {-4, 0, -14});
  auto* feet = c.object->GetComponent<Controller::Character::CharacterFootEffects>();
  auto* handler = c.object->GetComponent<Controller::Character::CharacterSkinHandler>();
  ASSERT_TRUE(feet && handler);
  // A bare skin: no rig, so the character's animator finds no bones.
  SceneObject* bare = SceneObject::Create("Bare");
  handler->SetSkin(bare->AddComponent<Controller::Character::CharacterSkin>());
  EXPECT_TRUE(feet->Feet().empty());
  EXPECT_FALSE(feet->enabled());
  c.handler->SetInput(0, 1);
  StepSeconds(2);
  EXPECT_TRUE(Listen().steps.empty());
  auto skin = Engine::Resources::Load<Engine::Template>("Templates/Skins/Character_5");
  ASSERT_NE(skin, nullptr);
  handler->SetSkin(skin->Instantiate()->GetComponent<Controller::Character::CharacterSkin>());
  EXPECT_TRUE(feet->enabled());
  StepSeconds(2);
  EXPECT_FALSE(Listen().steps.empty());
}

}  // namespace
}  // namespace MotionTest
