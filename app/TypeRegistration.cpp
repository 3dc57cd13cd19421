#include "app/TypeRegistration.h"

#include "character/CharacterTypes.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "framework/FrameworkTypes.h"
#include "toolkit/ToolkitTypes.h"

namespace Lift {

void RegisterAllTypes() {
  Engine::InitializeData();
  Toolkit::RegisterTypes();
  Engine::RegisterPhysicsTypes();
  Engine::RegisterNavigationTypes();
  RegisterFrameworkTypes();
  RegisterCharacterTypes();
}

}  // namespace Lift
