/*
 * Switches a character part off in first person and on in third, driven by an event on the root
 * object. Awake fills whichever references are still unset, then subscribes; OnDestroy
 * unsubscribes with the same object, event and method.
 */
#include "character/ThirdPersonObject.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "toolkit/EventHandler.h"
#include "toolkit/Events.h"

namespace Controller::Character {

void ThirdPersonObject::Awake() {
  if (!m_SkinnedMeshRenderer) m_SkinnedMeshRenderer = GetComponent<Engine::SkinnedMeshRenderer>();
  if (!m_CharacterObject) m_CharacterObject = transform()->root()->gameObject();
  Toolkit::EventHandler::Subscribe(m_CharacterObject.Get(), Toolkit::CharacterEvents::OnPerspectiveChanged, this,
                                   &ThirdPersonObject::OnPerspectiveChanged);
}

void ThirdPersonObject::OnDestroy() {
  if (Engine::SceneObject* character = m_CharacterObject.Get())
    Toolkit::EventHandler::Unsubscribe(character, Toolkit::CharacterEvents::OnPerspectiveChanged, this,
                                       &ThirdPersonObject::OnPerspectiveChanged);
}

void ThirdPersonObject::OnPerspectiveChanged(bool isFirstPerson) {
  Engine::SkinnedMeshRenderer* renderer = m_SkinnedMeshRenderer.Get();
  // A renderer set by hand may sit on another object, and then that object is switched rather than
  // this one.
  Engine::SceneObject* part = renderer ? renderer->gameObject() : gameObject();
  part->SetActive(!isFirstPerson);
}

}  // namespace Controller::Character
