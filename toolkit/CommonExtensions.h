#pragma once
// Tests on physics layer masks (a mask has bit 1 << layer set for every layer it holds).
#include <cstdint>
#include <span>

namespace Toolkit {

class CommonExtensions {
 public:
  CommonExtensions() = delete;
  /// True when `mask` has the bit 1 << (layer mod 32). A negative layer wraps as a shift count does.
  static bool ContainsLayer(int32_t mask, int layer) {
    const uint32_t shift = static_cast<uint32_t>(layer % 32) & 31u;
    return (static_cast<uint32_t>(mask) & (1u << shift)) != 0;
  }
  /// True when `mask` holds every listed layer (true for an empty list).
  static bool ContainsAllLayers(int32_t mask, std::span<const int> layers) {
    for (int layer : layers)
      if (!ContainsLayer(mask, layer)) return false;
    return true;
  }
};

}  // namespace Toolkit
