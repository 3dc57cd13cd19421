#include "character/CharacterSkin.h"

#include "character/AnimatorMonitor.h"
#include "character/BaseCharacter.h"
#include "character/LayerManager.h"
#include "character/ThirdPersonObject.h"
#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "toolkit/EventHandler.h"
#include "toolkit/Events.h"

namespace Controller::Character {

using Toolkit::CharacterEvents;
using Toolkit::EventHandler;

namespace {

/// The animator that poses the wearer: its monitor's (after a skin change that is the character's).
Engine::Animator* WearerAnimator(BaseCharacter* character) {
  if (!character) return nullptr;
  if (auto* monitor = character->GetComponent<AnimatorMonitor>())
    if (Engine::Animator* animator = monitor->Animator()) return animator;
  return character->GetComponent<Engine::Animator>();
}

}  // namespace

void CharacterSkin::Awake() {
  m_OverlaySkinnedMeshRenderers.clear();
  for (Engine::SkinnedMeshRenderer* renderer : gameObject()->GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true)) {
    if (!m_MeshRenderer) m_MeshRenderer = renderer;
    if (renderer->gameObject()->layer() == LayerManager::OverlayLayer) m_OverlaySkinnedMeshRenderers.emplace_back(renderer);
  }
  if (Engine::SkinnedMeshRenderer* renderer = m_MeshRenderer.Get()) {
    m_OriginalMaterial = renderer->sharedMaterial();
    if (m_OriginalMaterial) m_OriginalTexture = m_OriginalMaterial->mainTexture();
  }
}

void CharacterSkin::OnDestroy() { Detach(); }

void CharacterSkin::Attach(BaseCharacter* character) {
  Detach();
  m_Character = character;
  if (character)
    EventHandler::Subscribe(character->gameObject(), CharacterEvents::OnPerspectiveChanged, this,
                            &CharacterSkin::OnPerspectiveChanged);
}

void CharacterSkin::Detach() {
  if (BaseCharacter* character = m_Character.Get())
    EventHandler::Unsubscribe(character->gameObject(), CharacterEvents::OnPerspectiveChanged, this,
                              &CharacterSkin::OnPerspectiveChanged);
  m_Character.Reset();
}

void CharacterSkin::OnPerspectiveChanged(bool isFirstPerson) {
  const int layer = isFirstPerson ? LayerManager::OverlayLayer : LayerManager::DefaultLayer;
  for (const auto& ref : m_OverlaySkinnedMeshRenderers)
    if (Engine::SkinnedMeshRenderer* renderer = ref.Get()) renderer->gameObject()->SetLayer(layer);
  // Parts shown only from outside: those of a skin made at run time listen on the skin, not the wearer.
  for (ThirdPersonObject* part : gameObject()->GetComponentsInChildren<ThirdPersonObject>(true))
    part->OnPerspectiveChanged(isFirstPerson);
  Engine::Animator* animator = WearerAnimator(m_Character.Get());
  if (!animator || !animator->isHuman()) return;
  if (Engine::Transform* head = animator->GetBoneTransform(Engine::HumanBodyBones::Head))
    head->SetLocalScale(Engine::Vector3(isFirstPerson ? 0.0f : 1.0f));
}

void CharacterSkin::SetMaterial(const std::shared_ptr<Engine::Material>& material, bool copyTexture) {
  Engine::SkinnedMeshRenderer* renderer = m_MeshRenderer.Get();
  if (!m_OriginalMaterial || !renderer) return;
  auto fresh = std::make_shared<Engine::Material>(material ? *material : *m_OriginalMaterial);
  if (copyTexture)
    if (const auto& current = renderer->sharedMaterial()) fresh->SetMainTexture(current->mainTexture());
  renderer->SetSharedMaterial(std::move(fresh));
}

void CharacterSkin::SetTexture(const std::shared_ptr<Engine::Texture2D>& texture) {
  Engine::SkinnedMeshRenderer* renderer = m_MeshRenderer.Get();
  if (!m_OriginalMaterial || !renderer || !m_OriginalTexture) return;
  if (const auto& own = renderer->material()) own->SetMainTexture(texture ? texture : m_OriginalTexture);
}

}  // namespace Controller::Character
