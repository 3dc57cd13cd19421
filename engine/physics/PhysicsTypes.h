#pragma once
// Registers the physics components and their serialised fields with the type registry (scenes and
// templates name them in "$type").

namespace Engine {

void RegisterPhysicsTypes();

}  // namespace Engine
