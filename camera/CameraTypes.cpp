/*
 * Describes the camera classes to the type registry: a full name for each, its base where fields
 * are inherited, and the members reachable by field name. The strings are separate from the member
 * pointers, so renaming a C++ member leaves the registered name as it was.
 */
#include "camera/CameraTypes.h"

#include "camera/CameraController.h"
#include "camera/CameraSwitchButton.h"
#include "camera/FirstPerson.h"
#include "camera/Ragdoll.h"
#include "camera/ThirdPerson.h"
#include "camera/ViewType.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Camera.h"

void RegisterCameraTypes() {
  using namespace Controller::Camera;
  using Engine::TypeRegistry;

  // The view types share short names with the character's movement types and ragdoll ability: files
  // name them in full ("Controller.Camera.FirstPerson").
  TypeRegistry::Register<ViewType>("Controller.Camera.ViewType")
      .Field("m_NearClipPlane", &ViewType::m_NearClipPlane)
      .Field("m_AnchorOffset", &ViewType::m_AnchorOffset)
      .Field("m_CrouchOffset", &ViewType::m_CrouchOffset)
      .Field("m_DefaultPitch", &ViewType::m_DefaultPitch)
      .Field("m_MinPitchLimit", &ViewType::m_MinPitchLimit)
      .Field("m_MaxPitchLimit", &ViewType::m_MaxPitchLimit)
      .Field("m_CollisionLayerMask", &ViewType::m_CollisionLayerMask)
      .Field("m_CollisionRadius", &ViewType::m_CollisionRadius);
  // Base ties this entry to ViewType's, so the shared fields, such as the pitch limits, are listed
  // once there and not repeated for each view.
  TypeRegistry::Register<FirstPerson>("Controller.Camera.FirstPerson")
      .Base<ViewType>()
      .Field("m_LookDownOffset", &FirstPerson::m_LookDownOffset)
      .Field("m_FirstPersonCameraBoneParent", &FirstPerson::m_FirstPersonCameraBoneParent);
  TypeRegistry::Register<ThirdPerson>("Controller.Camera.ThirdPerson")
      .Base<ViewType>()
      .Field("m_LookOffset", &ThirdPerson::m_LookOffset);
  // Adds no field of its own; m_LookOffset comes through ThirdPerson, and the shared fields
  // through ThirdPerson's own base.
  TypeRegistry::Register<Ragdoll>("Controller.Camera.Ragdoll").Base<ThirdPerson>();

  TypeRegistry::Register<CameraController>(CameraController::kFullTypeName)
      .Field("m_FirstPersonCamera", &CameraController::m_FirstPersonCamera)
      .Field("m_ViewTypes", &CameraController::m_ViewTypes);
  // No fields: the button reference is found in Awake.
  TypeRegistry::Register<CameraSwitchButton>("Controller.Camera.CameraSwitchButton");
}
