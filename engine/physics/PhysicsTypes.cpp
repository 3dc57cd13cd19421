#include "engine/physics/PhysicsTypes.h"

namespace Engine {

void RegisterPhysicsTypes() {}

}  // namespace Engine
