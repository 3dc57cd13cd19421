#pragma once
// Mode data assets under "Modes/": the mode's index (a match description names a mode by it), the
// template of the mode object and its icon. FrameworkModeData adds the number of bots in a match.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/data/Asset.h"
#include "engine/data/Template.h"

namespace Framework {

class BaseModeData : public Engine::DataAsset {
  ENGINE_TYPE(BaseModeData)
 public:
  uint8_t Index() const { return m_Index; }
  const std::shared_ptr<Engine::Template>& ModePrefab() const { return m_ModePrefab; }
  /// Resource path of the mode's icon picture (what an Image's sprite takes).
  const std::string& Sprite() const { return m_Sprite; }

  /// The first mode data under "Modes/" (in the loader's order) whose index is `index`, else null.
  static std::shared_ptr<BaseModeData> LoadMode(uint8_t index);

  uint8_t m_Index = 0;
  /// Template whose root carries a BaseMode.
  std::shared_ptr<Engine::Template> m_ModePrefab;
  std::string m_Sprite;
};

class FrameworkModeData : public BaseModeData {
  ENGINE_TYPE(FrameworkModeData)
 public:
  /// Bots the driver puts into a match of this mode.
  int BotCount() const { return m_BotCount; }
  int m_BotCount = 5;
};

/// The elevator mode's data; adds nothing.
class LiftModeData : public FrameworkModeData {
  ENGINE_TYPE(LiftModeData)
};

}  // namespace Framework
