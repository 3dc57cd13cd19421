#include "character/CharacterMotionTypes.h"

#include "character/Ability.h"
#include "character/AnimatorMonitor.h"
#include "character/CapsuleColliderPositioner.h"
#include "character/CharacterAbilities.h"
#include "character/CharacterLocomotion.h"
#include "character/CharacterLocomotionHandler.h"
#include "character/DetectObjectBase.h"
#include "character/Hang.h"
#include "character/MovementAbilities.h"
#include "character/MovementType.h"
#include "character/NavMeshAgentMovement.h"
#include "character/PathfindingMovement.h"
#include "engine/core/Transform.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/CapsuleCollider.h"

void RegisterCharacterMotionTypes() {
  using namespace Controller::Character;
  using Engine::TypeRegistry;
  namespace MT = Controller::Character::MovementTypes;

  TypeRegistry::Register<MT::MovementType>("Controller.Character.MovementTypes.MovementType");
  TypeRegistry::Register<MT::FirstPerson>("Controller.Character.MovementTypes.FirstPerson").Base<MT::MovementType>();
  TypeRegistry::Register<MT::ThirdPerson>("Controller.Character.MovementTypes.ThirdPerson")
      .Base<MT::MovementType>()
      .Field("m_RotationSpeed", &MT::ThirdPerson::m_RotationSpeed);

  TypeRegistry::Register<CharacterLocomotion>("Controller.Character.CharacterLocomotion")
      .Field("m_MovementTypes", &CharacterLocomotion::m_MovementTypes)
      .Field("m_AnimatorDirectionDamping", &CharacterLocomotion::m_AnimatorDirectionDamping)
      .Field("m_Stickness", &CharacterLocomotion::m_Stickness)
      .Field("m_MotorDamping", &CharacterLocomotion::m_MotorDamping)
      .Field("m_MotorAirborneDamping", &CharacterLocomotion::m_MotorAirborneDamping)
      .Field("m_MotorAcceleration", &CharacterLocomotion::m_MotorAcceleration)
      .Field("m_MotorAirborneAcceleration", &CharacterLocomotion::m_MotorAirborneAcceleration)
      .Field("m_GravityDirection", &CharacterLocomotion::m_GravityDirection)
      .Field("m_GravityAcceleration", &CharacterLocomotion::m_GravityAcceleration)
      .Field("m_MaxGravitySpeed", &CharacterLocomotion::m_MaxGravitySpeed)
      .Field("m_ExternalForceDamping", &CharacterLocomotion::m_ExternalForceDamping)
      .Field("m_ExternalForceAirDamping", &CharacterLocomotion::m_ExternalForceAirDamping)
      .Field("m_CollisionLayerMask", &CharacterLocomotion::m_CollisionLayerMask)
      .Field("m_MaxStepHeight", &CharacterLocomotion::m_MaxStepHeight)
      .Field("m_StepSpeed", &CharacterLocomotion::m_StepSpeed)
      .Field("m_MinStepSlopeAngle", &CharacterLocomotion::m_MinStepSlopeAngle)
      .Field("m_CharacterCollider", &CharacterLocomotion::m_CharacterCollider)
      .Field("m_CollidersRoot", &CharacterLocomotion::m_CollidersRoot)
      .Field("m_Visual", &CharacterLocomotion::m_Visual);
  TypeRegistry::Register<CharacterLocomotionHandler>("Controller.Character.CharacterLocomotionHandler");

  TypeRegistry::RegisterEnum<Ability::AbilityStartType>(
      {{"Manual", 0}, {"Automatic", 1}, {"ButtonDown", 2}, {"ButtonDownContinuous", 3}});
  TypeRegistry::RegisterEnum<Ability::AbilityStopType>({{"Manual", 0}, {"Automatic", 1}, {"ButtonDown", 2}, {"ButtonUp", 3}});
  TypeRegistry::Register<Ability>("Controller.Character.Ability")
      .Field("m_AbilityIndexParameter", &Ability::m_AbilityIndexParameter)
      .Field("m_StartType", &Ability::m_StartType)
      .Field("m_StopType", &Ability::m_StopType)
      .Field("m_InputNames", &Ability::m_InputNames)
      .Field("m_AllowPositionalInput", &Ability::m_AllowPositionalInput)
      .Field("m_AllowRotationalInput", &Ability::m_AllowRotationalInput);
  TypeRegistry::Register<DetectObjectBase>("Controller.Character.DetectObjectBase")
      .Base<Ability>()
      .Field("m_DetectionMode", &DetectObjectBase::m_DetectionMode)
      .Field("m_DetectLayers", &DetectObjectBase::m_DetectLayers)
      .Field("m_CastDistance", &DetectObjectBase::m_CastDistance)
      .Field("m_CastOffset", &DetectObjectBase::m_CastOffset);
  TypeRegistry::Register<CharacterAbilities>("Controller.Character.CharacterAbilities")
      .Field("m_Abilities", &CharacterAbilities::m_Abilities);
  TypeRegistry::Register<AnimatorMonitor>("Controller.Character.AnimatorMonitor");

  TypeRegistry::Register<Fall>("Controller.Character.Fall").Base<Ability>().Field("m_MinFallHeight", &Fall::m_MinFallHeight);
  TypeRegistry::Register<Jump>("Controller.Character.Jump").Base<Ability>().Field("m_JumpForce", &Jump::m_JumpForce);
  TypeRegistry::Register<HeightChange>("Controller.Character.HeightChange")
      .Base<Ability>()
      .Field("m_CapsuleColliderHeightAdjustment", &HeightChange::m_CapsuleColliderHeightAdjustment)
      .Field("m_SpeedChangeMultiplier", &HeightChange::m_SpeedChangeMultiplier);
  TypeRegistry::Register<Sprint>("Controller.Character.Sprint")
      .Base<Ability>()
      .Field("m_SpeedChangeMultiplier", &Sprint::m_SpeedChangeMultiplier)
      .Field("m_StaminaIncreaseSpeed", &Sprint::m_StaminaIncreaseSpeed)
      .Field("m_StaminaDecreaseSpeed", &Sprint::m_StaminaDecreaseSpeed)
      .Field("m_MaxStamina", &Sprint::m_MaxStamina)
      .Field("m_MinStamina", &Sprint::m_MinStamina);
  TypeRegistry::Register<SpeedChange>("Controller.Character.SpeedChange")
      .Base<Ability>()
      .Field("m_SpeedChangeMultiplier", &SpeedChange::m_SpeedChangeMultiplier)
      .Field("m_ShouldBeGrounded", &SpeedChange::m_ShouldBeGrounded);
  TypeRegistry::Register<PathfindingMovement>("Controller.Character.PathfindingMovement")
      .Base<Ability>()
      .Field("m_AllowMovementInAir", &PathfindingMovement::m_AllowMovementInAir);
  TypeRegistry::RegisterEnum<NavMeshAgentMovement::RotationOverrideMode>(
      {{"NoOverride", 0}, {"NavMesh", 1}, {"Character", 2}});
  TypeRegistry::Register<NavMeshAgentMovement>("Controller.Character.NavMeshAgentMovement")
      .Base<PathfindingMovement>()
      .Field("m_RotationOverride", &NavMeshAgentMovement::m_RotationOverride)
      .Field("m_ArrivedDistance", &NavMeshAgentMovement::m_ArrivedDistance)
      .Field("m_ManualOffMeshLinkName", &NavMeshAgentMovement::m_ManualOffMeshLinkName)
      .Field("m_JumpAcrossManualOffMeshLink", &NavMeshAgentMovement::m_JumpAcrossManualOffMeshLink)
      .Field("m_RotationSpeed", &NavMeshAgentMovement::m_RotationSpeed);
  TypeRegistry::Register<Hang>("Controller.Character.Hang")
      .Base<Ability>()
      .Field("m_CharacterCollider", &Hang::m_CharacterCollider)
      .Field("m_LayerMask", &Hang::m_LayerMask)
      .Field("m_ClimbOriginDown", &Hang::m_ClimbOriginDown)
      .Field("m_EndOffset", &Hang::m_EndOffset)
      .Field("m_StepHeight", &Hang::m_StepHeight)
      .Field("m_WallAngleMax", &Hang::m_WallAngleMax)
      .Field("m_GroundAngleMax", &Hang::m_GroundAngleMax)
      .Field("m_ClimbHeightMin", &Hang::m_ClimbHeightMin)
      .Field("m_ClimbHeightMax", &Hang::m_ClimbHeightMax)
      .Field("m_MoveSpeed", &Hang::m_MoveSpeed)
      .Field("m_StartPositionOffset", &Hang::m_StartPositionOffset);
  TypeRegistry::Register<CapsuleColliderPositioner>("Controller.Character.CapsuleColliderPositioner")
      .Field("m_FirstEndCapTarget", &CapsuleColliderPositioner::m_FirstEndCapTarget)
      .Field("m_SecondEndCapTarget", &CapsuleColliderPositioner::m_SecondEndCapTarget);
}
