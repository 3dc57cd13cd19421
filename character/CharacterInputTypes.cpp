/*
 * Binds C++ classes to the full type names the registry knows them by, and selected members to
 * field names, through one chain of calls per type. PlayerInput and PowerUp are registered ahead
 * of the types that name them as base, so keep that order when adding entries.
 */
#include "character/CharacterInputTypes.h"

#include "character/DebugControllerStart.h"
#include "character/FrameworkCharacter.h"
#include "character/Interact.h"
#include "character/JumpPowerUp.h"
#include "character/PlayerInput.h"
#include "character/PlayerLocomotionHandler.h"
#include "character/PowerUp.h"
#include "character/SpeedPowerUp.h"
#include "character/ThirdPersonObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "character/TouchControlsInput.h"
#include "engine/data/TypeRegistry.h"

// The compiler checks the member pointers but not the quoted names: renaming a class or member in
// C++ leaves its string as it was, and a misspelt string still compiles.
void RegisterCharacterInputTypes() {
  using namespace Controller::Character;
  using Engine::TypeRegistry;
  namespace Powerups = Framework::Powerups;

  TypeRegistry::Register<ThirdPersonObject>("Controller.Character.ThirdPersonObject")
      .Field("m_SkinnedMeshRenderer", &ThirdPersonObject::m_SkinnedMeshRenderer)
      .Field("m_CharacterObject", &ThirdPersonObject::m_CharacterObject);
  TypeRegistry::Register<PlayerInput>("Controller.Character.PlayerInput").Field("m_LookDelta", &PlayerInput::m_LookDelta);
  // Lists no field of its own; m_LookDelta is declared once, on PlayerInput.
  TypeRegistry::Register<TouchControlsInput>("Controller.Character.TouchControlsInput").Base<PlayerInput>();
  TypeRegistry::Register<PlayerLocomotionHandler>("Controller.Character.PlayerLocomotionHandler")
      .Base<CharacterLocomotionHandler>();
  TypeRegistry::Register<DebugControllerStart>("Controller.Character.DebugControllerStart");

  // Fields common to the power-ups go here, while a derived entry lists just what it adds, as
  // m_JumpForceMultiplier below.
  TypeRegistry::Register<Powerups::PowerUp>("Framework.Powerups.PowerUp")
      .Field("m_Duration", &Powerups::PowerUp::m_Duration)
      .Field("m_Icon", &Powerups::PowerUp::m_Icon)
      .Field("m_Price", &Powerups::PowerUp::m_Price);
  TypeRegistry::Register<Powerups::SpeedPowerUp>("Framework.Powerups.SpeedPowerUp").Base<Powerups::PowerUp>();
  TypeRegistry::Register<Powerups::JumpPowerUp>("Framework.Powerups.JumpPowerUp")
      .Base<Powerups::PowerUp>()
      .Field("m_JumpForceMultiplier", &Powerups::JumpPowerUp::m_JumpForceMultiplier);
  // The companion is registered with the character core; its power-up list is added here.
  TypeRegistry::Register<Framework::Character::FrameworkCharacter>("Framework.Character.FrameworkCharacter")
      .Field("m_PowerUps", &Framework::Character::FrameworkCharacter::m_PowerUps);

  // DetectObjectBase resolves through the using-directive for Controller::Character, although
  // Interact itself lives in a Framework namespace.
  TypeRegistry::Register<Framework::Character::Abilities::Interact>("Framework.Character.Abilities.Interact")
      .Base<DetectObjectBase>()
      .Field("m_InteractOnTrigger", &Framework::Character::Abilities::Interact::m_InteractOnTrigger);
}
