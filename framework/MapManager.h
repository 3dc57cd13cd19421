#pragma once
// The ordered list of maps and the one to play (stored under "SaveMap"). Starting a map loads its scene
// additively behind the load screen, makes it the active scene and finds its Map; ending the game
// unloads it; a won game moves on to the next map, wrapping after the last.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "toolkit/Singleton.h"

namespace Engine {
class AsyncOperation;
}
namespace Framework::UI {
class LoadScreen;
}

namespace Framework::Maps {

class Map;
class MapData;

class MapManager : public Toolkit::Singleton<MapManager> {
  ENGINE_TYPE(MapManager)
 public:
  static constexpr const char* kFullTypeName = "Framework.Maps.MapManager";

  /// The loaded map's component; keeps its last value after an unload until the next load.
  Map* CurrentMap() const { return m_CurrentMap.Get(); }
  const std::vector<std::shared_ptr<MapData>>& Maps() const { return m_Maps; }
  MapData* CurrentMapData() const { return m_CurrentMapData.get(); }
  const std::shared_ptr<MapData>& CurrentMapDataPtr() const { return m_CurrentMapData; }

  /// Loads the current map (the first when none is set) behind the load screen, then calls `onLoaded`.
  void StartMap(std::function<void()> onLoaded);
  /// Starts unloading the loaded map scene (no load screen); nothing when none is loaded.
  void UnloadCurrentMap();
  /// Stored map index + 1, wrapping to 0 past the last map; the current map data follows.
  void OnMapCompleted();
  void SetMap(std::shared_ptr<MapData> map) { m_CurrentMapData = std::move(map); }
  /// Name of the map scene now loaded, or empty.
  const std::string& LastLoadedSceneName() const { return m_LastLoadedSceneName; }

  /// The load bar's fill for a scene operation's progress: progress / 0.9 clamped to [0, 1].
  static float LoadBarProgress(float operationProgress);

  void Awake() override;

  /// Every map in play order. Set in the editor; must hold at least one map.
  std::vector<std::shared_ptr<MapData>> m_Maps;
  /// The load screen to drive; found in the loaded scenes (inactive ones too) when not set.
  Engine::Ref<Framework::UI::LoadScreen> m_LoadScreen;

 private:
  Engine::Coroutine LoadMap(std::shared_ptr<MapData> map, std::function<void()> onLoaded);
  Engine::Coroutine LoadSceneAsync(std::string sceneName);
  Engine::Coroutine UnloadSceneAsync(std::string scene);
  Engine::Coroutine WaitForSceneLoad(std::string scene);
  Framework::UI::LoadScreen* GetLoadScreen();

  Engine::Ref<Map> m_CurrentMap;
  std::shared_ptr<MapData> m_CurrentMapData;
  std::shared_ptr<Engine::AsyncOperation> m_SceneOperation;
  std::string m_LastLoadedSceneName;
};

}  // namespace Framework::Maps
