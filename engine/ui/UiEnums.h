#pragma once
// Enums shared by several UI components.
#include <cstdint>

namespace Engine {

/// Where content sits in its box (text in its rectangle, children in a layout group).
enum class TextAnchor : uint8_t {
  UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};

}  // namespace Engine
