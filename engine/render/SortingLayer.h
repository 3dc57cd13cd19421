#pragma once
// Named sorting layers for transparent draws (sprites, labels): a layer later in the list draws over
// the ones before it, whatever their distance. "Default" is always first. The game defines its list at
// start (SortingLayer::SetLayers); a renderer naming a layer that is not in it is logged once and sorts
// as "Default".
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class SortingLayer {
 public:
  SortingLayer() = delete;
  /// Replaces the list; "Default" is put first when missing.
  static void SetLayers(std::vector<std::string> names);
  static const std::vector<std::string>& layers();
  /// Position of the layer in the list (unknown names: the position of "Default").
  static int GetLayerValueFromName(std::string_view name);
};

}  // namespace Engine
