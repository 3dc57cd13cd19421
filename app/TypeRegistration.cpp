#include "app/TypeRegistration.h"

#include "engine/data/JsonSceneSource.h"

namespace Lift {

void RegisterAllTypes() {
  Engine::InitializeData();
}

}  // namespace Lift
