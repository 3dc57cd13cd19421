#include "ui/shop/UICurrentSkin.h"

#include "character/CharacterSkin.h"
#include "character/SkinData.h"
#include "character/SkinManager.h"
#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "framework/SaveManager.h"
#include "toolkit/TransformExtensions.h"
#include "ui/shop/SkinPreview.h"

namespace Framework::UI::Shop {

void UICurrentSkin::OnEnable() {
  auto skin = Framework::Skins::SkinManager::Instance()->GetSkinData(SaveManager::SavedPlayerSkin());
  SetSkinInContainer(skin ? skin->SkinPrefab() : nullptr);
}

Controller::Character::CharacterSkin* UICurrentSkin::SetSkinInContainer(const std::shared_ptr<Engine::Template>& skinPrefab) {
  Controller::Character::CharacterSkin* model = ShowSkinModel(m_Container.Get(), skinPrefab);
  if (model)
    if (auto* animator = model->GetComponent<Engine::Animator>()) animator->SetRuntimeAnimatorController(m_SkinAnimator);
  return model;
}

}  // namespace Framework::UI::Shop
