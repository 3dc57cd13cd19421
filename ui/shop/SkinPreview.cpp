#include "ui/shop/SkinPreview.h"

#include "character/CharacterSkin.h"
#include "character/LayerManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Template.h"
#include "toolkit/TransformExtensions.h"
#include "ui/shop/SkinShopRotation.h"

namespace Framework::UI::Shop {

using Controller::Character::CharacterSkin;

CharacterSkin* ShowSkinModel(Engine::Transform* container, const std::shared_ptr<Engine::Template>& prefab) {
  if (!container) return nullptr;
  Toolkit::TransformExtensions::DestroyChildrenImmediate(container);
  if (!prefab) return nullptr;
  Engine::SceneObject* model = prefab->Instantiate(container->position(), container->rotation(), container);
  if (!model) return nullptr;
  auto* skin = model->GetComponent<CharacterSkin>();
  if (!skin) {
    Engine::DestroyImmediate(model);
    return nullptr;
  }
  SetLayerRecursively(model->transform(), Controller::Character::LayerManager::UILayer);
  model->AddComponent<SkinShopRotation>();
  return skin;
}

void SetLayerRecursively(Engine::Transform* root, int layer) {
  for (int i = 0; i < root->childCount(); ++i) SetLayerRecursively(root->GetChild(i), layer);
  root->gameObject()->SetLayer(layer);
}

}  // namespace Framework::UI::Shop
