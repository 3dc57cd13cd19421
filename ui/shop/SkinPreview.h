#pragma once
// Shows a skin model in a preview container (the shop window's and the menu's selected-skin display):
// the container is emptied at once, the model is made under it at its origin, put on the "UI" layer
// (drawn only by the preview cameras) and made turnable by a drag (SkinShopRotation).
#include <memory>

namespace Engine {
class Template;
class Transform;
}  // namespace Engine
namespace Controller::Character {
class CharacterSkin;
}

namespace Framework::UI::Shop {

/// The model of `prefab` under `container`, or null (the container is then empty) when either is
/// missing or the template's root has no CharacterSkin.
Controller::Character::CharacterSkin* ShowSkinModel(Engine::Transform* container,
                                                    const std::shared_ptr<Engine::Template>& prefab);
/// Puts `root` and everything under it on `layer` (children first, then the object itself).
void SetLayerRecursively(Engine::Transform* root, int layer);

}  // namespace Framework::UI::Shop
