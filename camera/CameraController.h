#pragma once
// The one camera that follows the local player's character. It owns the view types (first person,
// third person, ragdoll; authored in m_ViewTypes, one instance per class), keeps one active, turns it
// by the look input and places the camera where it says. It is also the character's look source: on
// attachment it publishes "OnCharacterAttachLookSource" with itself, and the motor steers by the
// camera's position and forward direction. A view switch publishes "OnPerspectiveChanged" (true for
// first person) on the character.
//
// Game code reaches it through GameComponents::Instance()->CameraController(): Instance() here would
// make an empty controller, with no views, where the start scene has none.
//
//   controller->AttachCharacter(character->CharacterLocomotion());
//   controller->SetViewType<Controller::Camera::ThirdPerson>();
//   controller->Move(lookX, -lookY, {0, 0});  // once a frame, after the per-frame updates
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "character/ILookSource.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "toolkit/Singleton.h"

namespace Engine {
class Camera;
}
namespace Controller::Character {
class CharacterLocomotion;
}

namespace Controller::Camera {

class ViewType;

class CameraController : public Toolkit::Singleton<CameraController>, public Controller::Character::ILookSource {
  ENGINE_TYPE(CameraController)
 public:
  static constexpr const char* kFullTypeName = "Controller.Camera.CameraController";

  CameraController();
  ~CameraController() override;

  // ---- Properties ----
  /// The player's last first/third person choice, for the rest of the run (never stored on disk;
  /// third person at start).
  static bool IsFirstPersonSaved() { return s_IsFirstPersonSaved; }
  static void SetIsFirstPersonSaved(bool value) { s_IsFirstPersonSaved = value; }
  /// The camera component on the controller's own object (null when it has none).
  Engine::Camera* Camera() const;
  /// The optional camera used only in first person.
  Engine::Camera* FirstPersonCamera() const;
  /// The active view; null before the first SetViewType and after attaching none.
  Controller::Camera::ViewType* ViewType() const { return m_ViewType; }
  /// The attached character's motor (null when none is attached or it is gone).
  Controller::Character::CharacterLocomotion* CharacterLocomotion() const;
  const std::vector<std::unique_ptr<Controller::Camera::ViewType>>& ViewTypes() const { return m_ViewTypes; }
  /// The view of that class in the array, or null.
  Controller::Camera::ViewType* FindViewType(std::type_index type) const;
  template <typename T> T* FindViewType() const { return dynamic_cast<T*>(FindViewType(typeid(T))); }

  // ---- ILookSource ----
  Engine::SceneObject* SceneObject() const override;
  /// The camera's position. [Units: world units]
  Engine::Vector3 GetLookPosition() const override;
  /// The camera's forward direction (unit).
  Engine::Vector3 GetLookDirection() const override;

  // ---- Operations ----
  /// Attaches the character every view follows, turns the active view to its heading and publishes
  /// "OnCharacterAttachLookSource" with this controller on it. Null detaches: no view stays active
  /// and the first-person camera goes back under the controller.
  void AttachCharacter(Controller::Character::CharacterLocomotion* character);
  /// Makes the view of that class active (nothing when it already is). The new view takes over the
  /// character's heading and the old view's pitch; the very first starts at its default pitch. An
  /// unknown class is logged and the active view stays. typeid(void) is "none": nothing.
  void SetViewType(std::type_index type);
  template <typename T> void SetViewType() { SetViewType(std::type_index(typeid(T))); }
  /// Turns the active view and places the camera (nothing while no view is active).
  /// [Units: degrees; lookDelta is added to the yaw and pitch deltas]
  void Move(float deltaYaw, float deltaPitch, Engine::Vector2 lookDelta);
  /// The camera to the world origin with no rotation (the end of a game).
  void ResetPositionAndRotation();

  /// The single-instance step; takes the camera, becomes a root object, initialises the views.
  void Awake() override;
  /// The single-instance step, then every view is deinitialised.
  void OnDestroy() override;

  /// Forgets the instance and the saved perspective (tests; the reset when the game's code loads).
  static void ResetStatics() {
    Toolkit::Singleton<CameraController>::ResetStatics();
    s_IsFirstPersonSaved = false;
  }

  // ---- Set in the editor ----
  /// Optional; re-parented under the character's head bone while first person is active.
  Engine::Ref<Engine::Camera> m_FirstPersonCamera;
  /// One instance per concrete view class.
  std::vector<std::unique_ptr<Controller::Camera::ViewType>> m_ViewTypes;

 private:
  Engine::Ref<Engine::Camera> m_Camera;
  Engine::Ref<Controller::Character::CharacterLocomotion> m_CharacterLocomotion;
  std::unordered_map<std::type_index, int> m_ViewTypeMap;
  Controller::Camera::ViewType* m_ViewType = nullptr;  // one of m_ViewTypes, which live as long as we do

  static inline bool s_IsFirstPersonSaved = false;
};

}  // namespace Controller::Camera
