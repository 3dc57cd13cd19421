/*
 * Drives a camera through interchangeable view objects, with at most one active at a time. Awake
 * initializes the views and indexes them by concrete class; SetViewType looks one up there, hands
 * over heading and pitch, and makes it active. Move then asks the active view for a rotation and a
 * position and writes both to this object's transform. Attaching a character and switching views
 * are announced as events on the character's object, so a switch without a character raises none.
 */
#include "camera/CameraController.h"

#include <cxxabi.h>

#include <cstdlib>
#include <string>

#include "camera/FirstPerson.h"
#include "camera/ViewType.h"
#include "character/CharacterLocomotion.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "toolkit/EventHandler.h"

namespace Controller::Camera {

using Toolkit::CharacterEvents;
using Toolkit::EventHandler;

namespace {

/// The class's full name with dots ("Controller.Camera.FirstPerson"): the registry's, else the
/// demangled C++ name.
std::string FullName(std::type_index type) {
  if (const Engine::TypeInfo* info = Engine::TypeRegistry::Find(type)) return info->fullName;
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  // Copied before the free below, because __cxa_demangle returns a malloc'd buffer. If demangling
  // fails, the mangled name is used.
  const std::string cpp = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  std::string name;
  for (size_t i = 0; i < cpp.size(); ++i) {
    // Only a double colon becomes a dot: "A::B" gives "A.B", while a single colon is kept.
    if (cpp[i] == ':' && i + 1 < cpp.size() && cpp[i + 1] == ':') {
      name += '.';
      ++i;
    } else {
      name += cpp[i];
    }
  }
  return name;
}

}  // namespace

CameraController::CameraController() = default;
CameraController::~CameraController() = default;

// ---- Properties ----

Engine::Camera* CameraController::Camera() const { return m_Camera.Get(); }
Engine::Camera* CameraController::FirstPersonCamera() const { return m_FirstPersonCamera.Get(); }
Controller::Character::CharacterLocomotion* CameraController::CharacterLocomotion() const { return m_CharacterLocomotion.Get(); }

// Matches the exact class, not a base, and returns null for a class that Awake did not index.
Controller::Camera::ViewType* CameraController::FindViewType(std::type_index type) const {
  auto found = m_ViewTypeMap.find(type);
  if (found == m_ViewTypeMap.end()) return nullptr;
  const size_t index = static_cast<size_t>(found->second);
  return index < m_ViewTypes.size() ? m_ViewTypes[index].get() : nullptr;  // the array is not to change after creation
}

Engine::SceneObject* CameraController::SceneObject() const { return gameObject(); }

Engine::Vector3 CameraController::GetLookPosition() const {
  return m_ViewType ? m_ViewType->LookPosition() : transform()->position();
}

Engine::Vector3 CameraController::GetLookDirection() const {
  return m_ViewType ? m_ViewType->LookDirection() : transform()->forward();
}

// ---- Lifecycle ----

void CameraController::Awake() {
  Toolkit::Singleton<CameraController>::Awake();
  m_Camera = GetComponent<Engine::Camera>();
  // A root object: the camera must not ride along with whatever it was authored under.
  transform()->SetParent(nullptr);
  m_ViewTypeMap.clear();
  for (size_t i = 0; i < m_ViewTypes.size(); ++i) {
    Controller::Camera::ViewType* view = m_ViewTypes[i].get();
    // An empty slot is skipped but still counts, so the stored indices match positions in
    // m_ViewTypes.
    if (!view) continue;
    view->Initialize(this);
    const std::type_index type(typeid(*view));
    // emplace leaves an existing entry alone, so a second view of a class is initialized but
    // cannot be selected by type.
    if (!m_ViewTypeMap.emplace(type, static_cast<int>(i)).second)
      Engine::Log::Error("CameraController on '{}': m_ViewTypes[{}] is a second {}; the first one is used", name(), i,
                         FullName(type));
  }
}

void CameraController::OnDestroy() {
  Toolkit::Singleton<CameraController>::OnDestroy();
  for (auto& view : m_ViewTypes)
    if (view) view->Deinitialize();
}

// ---- Operations ----

void CameraController::AttachCharacter(Controller::Character::CharacterLocomotion* character) {
  m_CharacterLocomotion = character;
  if (!character) {
    if (m_ViewType) m_ViewType->Deactivate();
    // With no active view, the next SetViewType takes its first-view branch, even for the class
    // that was just deactivated.
    m_ViewType = nullptr;
    // Off the head bone before the character goes, or the camera would be destroyed with it.
    if (Engine::Camera* camera = FirstPersonCamera()) camera->transform()->SetParent(transform());
    return;
  }
  for (auto& view : m_ViewTypes)
    if (view) view->AttachCharacter(character);
  // Does nothing while no view is active; SetViewType applies the character's yaw when it
  // activates the first one.
  Move(character->Yaw(), 0, Engine::Vector2(0, 0));
  // The explicit template argument passes this as an ILookSource*; deduction would give
  // CameraController*.
  EventHandler::Execute<Controller::Character::ILookSource*>(character->gameObject(),
                                                             CharacterEvents::OnCharacterAttachLookSource, this);
}

void CameraController::SetViewType(std::type_index type) {
  // typeid(void) stands for no type and is ignored without an error.
  if (type == std::type_index(typeid(void))) return;
  if (m_ViewType && std::type_index(typeid(*m_ViewType)) == type) return;
  Controller::Camera::ViewType* next = FindViewType(type);
  if (!next) {
    Engine::Log::Error("Error: Unable to find the view type with name {}.", FullName(type));
    return;
  }
  Controller::Character::CharacterLocomotion* character = m_CharacterLocomotion.Get();
  const float characterYaw = character ? character->Yaw() : 0.0f;
  Controller::Camera::ViewType* previous = m_ViewType;
  float pitch = 0;
  if (previous) {
    // Read before Deactivate, so the pitch handed on is the one last in use.
    pitch = previous->Pitch();
    previous->Deactivate();
  }
  m_ViewType = next;
  if (previous) {
    // The new view takes over the heading and the old pitch.
    next->Activate(characterYaw, pitch);
  } else {
    // The first view starts at yaw 0 and is then turned by the character's yaw: at 90, Move
    // receives a delta of 90.
    next->Activate(0, next->DefaultPitch());
    Move(characterYaw, 0, Engine::Vector2(0, 0));
  }
  // The cast also accepts classes derived from FirstPerson, unlike the exact lookup in
  // FindViewType.
  const bool firstPerson = dynamic_cast<FirstPerson*>(next) != nullptr;
  if (Engine::Camera* camera = FirstPersonCamera()) camera->gameObject()->SetActive(firstPerson);
  if (character) EventHandler::Execute<bool>(character->gameObject(), CharacterEvents::OnPerspectiveChanged, firstPerson);
}

void CameraController::Move(float deltaYaw, float deltaPitch, Engine::Vector2 lookDelta) {
  if (!m_ViewType) return;
  // The rotation is written first, so the transform already has it when the view computes its
  // position.
  transform()->SetRotation(m_ViewType->Rotate(deltaYaw, deltaPitch, lookDelta));
  transform()->SetPosition(m_ViewType->Move());
}

void CameraController::ResetPositionAndRotation() {
  transform()->SetPositionAndRotation(Engine::Vec3::zero, Engine::Quaternion(1, 0, 0, 0));
}

}  // namespace Controller::Camera
