#include "app/TypeRegistration.h"

#include "character/CharacterTypes.h"
#include "engine/data/JsonSceneSource.h"
#include "framework/FrameworkTypes.h"

namespace Lift {

void RegisterAllTypes() {
  Engine::InitializeData();
  RegisterFrameworkTypes();
  RegisterCharacterTypes();
}

}  // namespace Lift
