/*
 * Asks the loader for the mode assets on each lookup and stops at the first match.
 */
#include "framework/BaseModeData.h"

#include "engine/data/Resources.h"

namespace Framework {

std::shared_ptr<BaseModeData> BaseModeData::LoadMode(uint8_t index) {
  for (auto& data : Engine::Resources::LoadAll<BaseModeData>("Modes/"))
    if (data->m_Index == index) return data;
  return nullptr;
}

}  // namespace Framework
