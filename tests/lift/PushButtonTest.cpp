// The player's push on the Office floor: the "Push" button (F on the keyboard) plays the push, and at
// its moment of contact the bot standing in front falls as a ragdoll, with the push sound.
#include <memory>

#include "character/CharacterAbilities.h"
#include "character/CharacterLocomotion.h"
#include "character/CharacterLocomotionHandler.h"
#include "character/CharacterMotorHooks.h"
#include "character/PlayerCharacter.h"
#include "character/PushCharacter.h"
#include "character/Ragdoll.h"
#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/input/ScriptedInputSource.h"
#include "framework/FrameworkManager.h"
#include "framework/GameMatch.h"
#include "tests/lift/LiftTestWorld.h"

namespace LiftTest {
namespace {

using Controller::Character::BaseCharacter;
using Controller::Character::CharacterAbilities;
using Controller::Character::CharacterLocomotion;
using Controller::Character::Ragdoll;
using Engine::NullAudioBackend;

class PushButtonTest : public LiftFixture {
 protected:
  PushButtonTest() {
    Engine::Application::AddSystem(std::make_shared<Engine::InputSystem>());
    Engine::Input::LoadBindings();
  }
  ~PushButtonTest() override { Engine::Input::Reset(); }
};

void Place(BaseCharacter* character, const Engine::Vector3& feet, float yaw) {
  character->GetComponent<CharacterLocomotion>()->Teleport(feet);
  character->transform()->SetPosition(feet);
  if (auto* handler = character->GetComponent<Controller::Character::CharacterLocomotionHandler>()) handler->Rotate(yaw);
}

TEST_F(PushButtonTest, FKnocksOverTheBotInFrontWithThePushSound) {
  BootGame({"Maps/Office"});
  ASSERT_TRUE(StartFloor());
  auto pad = std::make_shared<Engine::ScriptedInputSource>();
  Engine::Input::AddSource(pad);
  BaseCharacter* bot = nullptr;
  for (const auto& ref : Driver()->CurrentMatch()->Characters())
    if (ref && ref.Get() != Player()) bot = ref.Get();
  ASSERT_NE(bot, nullptr);
  // Somewhere open in the Office, the bot a step ahead of the player.
  Place(Player(), {-4, 0, -12}, 0);
  Place(bot, {-4, 0, -11.1f}, 180);
  Step(3);
  auto* ragdoll = bot->GetComponent<CharacterAbilities>()->GetAbility<Ragdoll>();
  auto* push = Player()->GetComponent<CharacterAbilities>()->GetAbility<Controller::Character::PushCharacter>();
  ASSERT_TRUE(ragdoll && push);
  auto& sounds = static_cast<NullAudioBackend&>(Engine::Audio::backend());
  sounds.Clear();

  pad->TapKey(Engine::KeyCode::F);
  Step(2);
  EXPECT_TRUE(push->IsActive()) << "the button starts the push";
  ASSERT_TRUE(StepUntil([&] { return ragdoll->IsActive(); }, 1.0f)) << "the bot was not knocked over";
  EXPECT_EQ(sounds.Count(NullAudioBackend::Kind::OneShot, "Push"), 1);
  ASSERT_TRUE(StepUntil([&] { return !push->IsActive(); }, 1.0f)) << "the push ends with its clip";
}

}  // namespace
}  // namespace LiftTest
