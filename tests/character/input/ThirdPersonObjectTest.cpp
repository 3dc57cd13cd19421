// A third-person part (the player's own head) shows exactly while the character is not seen in first
// person, following "OnPerspectiveChanged" on the character's root object.
#include <gtest/gtest.h>

#include "character/ThirdPersonObject.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineTestWorld.h"
#include "toolkit/EventHandler.h"
#include "toolkit/Events.h"

namespace {

TEST(ThirdPersonObject, HidesInFirstPersonAndShowsInThirdPerson) {
  Engine::Testing::EngineTestWorld world;
  Engine::SceneObject* character = world.CreateObject("Character");
  Engine::SceneObject* head = world.CreateObject("Head", character->transform());
  Engine::SceneObject* headParts = world.CreateObject("HeadParts", head->transform());
  auto* part = headParts->AddComponent<Controller::Character::ThirdPersonObject>();
  EXPECT_EQ(part->m_CharacterObject.Get(), character);

  const bool perspectives[] = {true, true, false, true, false};
  for (bool firstPerson : perspectives) {
    Toolkit::EventHandler::Execute(character, Toolkit::CharacterEvents::OnPerspectiveChanged, firstPerson);
    EXPECT_EQ(headParts->activeSelf(), !firstPerson) << "first person " << firstPerson;
  }
  // Another character's perspective is none of its business.
  Engine::SceneObject* other = world.CreateObject("Other");
  Toolkit::EventHandler::Execute(other, Toolkit::CharacterEvents::OnPerspectiveChanged, true);
  EXPECT_TRUE(headParts->activeSelf());

  Engine::DestroyImmediate(headParts);
  Toolkit::EventHandler::Execute(character, Toolkit::CharacterEvents::OnPerspectiveChanged, true);  // no listener left
}

}  // namespace
