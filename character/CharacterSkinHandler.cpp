#include "character/CharacterSkinHandler.h"

#include <vector>

#include "camera/CameraController.h"
#include "camera/FirstPerson.h"
#include "character/AnimatorMonitor.h"
#include "character/BaseCharacter.h"
#include "character/CharacterSkin.h"
#include "character/PlayerCharacter.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "framework/GameComponents.h"
#include "toolkit/EventHandler.h"
#include "toolkit/Events.h"

namespace Controller::Character {

void CharacterSkinHandler::Awake() {
  m_AnimatorMonitor = GetComponent<AnimatorMonitor>();
  m_Character = GetComponent<BaseCharacter>();
}

void CharacterSkinHandler::Start() {
  if (m_CurrentSkin) return;  // given one at spawn already
  Engine::Transform* parent = m_SkinParent ? m_SkinParent.Get() : transform();
  if (auto* authored = parent->gameObject()->GetComponentInChildren<CharacterSkin>(true)) SetSkin(authored);
}

void CharacterSkinHandler::SetSkin(CharacterSkin* skin) {
  if (!skin) {
    Engine::Log::Warning("CharacterSkinHandler on '{}': SetSkin with no skin; the current one stays", name());
    return;
  }
  // The replaced body goes (the worn one, and one authored in the template that was never worn), or
  // two would be drawn and the old rig's bones would be found by the animator.
  Engine::Transform* parent = m_SkinParent ? m_SkinParent.Get() : transform();
  std::vector<CharacterSkin*> replaced;
  if (CharacterSkin* previous = m_CurrentSkin.Get(); previous && previous != skin) replaced.push_back(previous);
  for (Engine::Transform* child : parent->children())
    if (auto* other = child->gameObject()->GetComponent<CharacterSkin>(); other && other != skin &&
                                                                           other != m_CurrentSkin.Get())
      replaced.push_back(other);
  for (CharacterSkin* old : replaced) {
    old->transform()->SetParent(nullptr);
    Engine::Destroy(old->gameObject());
  }
  m_CurrentSkin = skin;
  skin->Attach(m_Character.Get());

  Engine::Transform* skinTransform = skin->transform();
  skinTransform->SetParent(parent, false);
  skinTransform->SetAsFirstSibling();
  skinTransform->SetLocalPosition(Engine::Vec3::zero);
  skinTransform->SetLocalRotation(Engine::Quaternion(1, 0, 0, 0));

  AnimatorMonitor* monitor = m_AnimatorMonitor.Get();
  Engine::Animator* own = monitor ? monitor->Animator() : GetComponent<Engine::Animator>();
  Engine::Animator* skinAnimator = skin->GetComponent<Engine::Animator>();
  if (skinAnimator && skinAnimator != own) {
    // A skin's animator without a controller leaves the character's in place: replacing it by nothing
    // would stop every animation.
    if (own && own->runtimeAnimatorController() && skinAnimator->runtimeAnimatorController())
      own->SetRuntimeAnimatorController(skinAnimator->runtimeAnimatorController());
    if (!skinAnimator->avatar() || !own) {
      // The skin's animator becomes the character's (a character without an animator of its own
      // takes the skin's whatever its avatar).
      if (monitor) monitor->Rebuild(skinAnimator);
    } else {
      own->SetAvatar(skinAnimator->avatar());
      Engine::Destroy(skinAnimator);
      if (monitor) monitor->Rebuild();
    }
  } else if (monitor) {
    monitor->Rebuild();
  }

  // The local player's skin shows in the camera's perspective at once. Everyone else is seen from
  // outside: their overlay parts (authored on the overlay layer, which only the first-person camera
  // draws) go to the default layer, or their arms would be missing.
  bool firstPerson = false;
  if (m_Character && m_Character.Get() == PlayerCharacter::Local()) {
    Framework::GameComponents* components = Framework::GameComponents::Instance();
    Controller::Camera::CameraController* camera = components ? components->CameraController() : nullptr;
    firstPerson = camera && dynamic_cast<Controller::Camera::FirstPerson*>(camera->ViewType()) != nullptr;
  }
  skin->OnPerspectiveChanged(firstPerson);

  Toolkit::EventHandler::Execute<CharacterSkin*>(gameObject(), Toolkit::CharacterEvents::OnCharacterSkinChanged, skin);
}

}  // namespace Controller::Character
