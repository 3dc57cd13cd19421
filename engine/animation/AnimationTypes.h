#pragma once

namespace Engine {

/// Registers the animation components, assets and their value types with the type registry.
void RegisterAnimationTypes();

}  // namespace Engine
