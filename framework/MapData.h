#pragma once
// A map: the scene to load, its title, icon and music.
#include <memory>
#include <string>

#include "engine/data/Asset.h"

namespace Engine {
class AudioClip;
}

namespace Framework::Maps {

class MapData : public Engine::DataAsset {
  ENGINE_TYPE(MapData)
 public:
  /// Resource path of the map's icon picture (what an Image's sprite takes).
  const std::string& Icon() const { return m_Icon; }
  const std::string& Title() const { return m_Title; }
  const std::string& SceneName() const { return m_SceneName; }
  const std::shared_ptr<Engine::AudioClip>& MapMusic() const { return m_MapMusic; }

  std::string m_Icon;
  std::string m_Title;
  std::string m_SceneName;
  std::shared_ptr<Engine::AudioClip> m_MapMusic;
};

}  // namespace Framework::Maps
