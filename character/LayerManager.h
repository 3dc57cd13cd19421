#pragma once
// The physics layer numbers the game's casts use, and the mask of solid layers.
namespace Controller::Character {

class LayerManager {
 public:
  LayerManager() = delete;
  static constexpr int DefaultLayer = 0;
  static constexpr int TransparentFXLayer = 1;
  static constexpr int IgnoreRaycastLayer = 2;
  static constexpr int WaterLayer = 4;
  static constexpr int UILayer = 5;
  static constexpr int OverlayLayer = 6;
  static constexpr int CharacterLayer = 20;
  static constexpr int PhysicsLayer = 21;

  /// Every layer but IgnoreRaycast, Water and UI (-53: all 32 bits but 2, 4 and 5); characters included.
  static constexpr int SolidObjectLayers() {
    return ~((1 << IgnoreRaycastLayer) | (1 << WaterLayer) | (1 << UILayer));
  }
};

}  // namespace Controller::Character
