/*
 * Gives the type registry each Ease value from 0 up to kEaseCount - 1, paired with the name
 * EaseName returns for it.
 */
#include "engine/tween/TweenTypes.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/data/TypeRegistry.h"
#include "engine/tween/Ease.h"

namespace Engine {

void RegisterTweenTypes() {
  std::vector<std::pair<std::string, int>> eases;
  for (int i = 0; i < kEaseCount; ++i) eases.emplace_back(EaseName(static_cast<Ease>(i)), i);
  TypeRegistry::RegisterEnum<Ease>(std::move(eases));
}

}  // namespace Engine
