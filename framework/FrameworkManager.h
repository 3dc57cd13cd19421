#pragma once
// The game driver: from the menu into a match and back. StartGame loads the current map, makes up the
// local match description (player + BotCount bots) and starts it; EndGame ends the match, unloads the
// map and resets the camera. It also owns the two global data assets.
#include <memory>
#include <string>
#include <string_view>

#include "engine/data/Template.h"
#include "framework/GameMatch.h"
#include "framework/NetworkMatch.h"
#include "toolkit/Singleton.h"

namespace Framework {

class FrameworkData;
class FrameworkModeData;
class GameData;

class FrameworkManager : public Toolkit::Singleton<FrameworkManager> {
  ENGINE_TYPE(FrameworkManager)
 public:
  static constexpr const char* kFullTypeName = "Framework.FrameworkManager";

  /// The match in progress; null in the menu and while the map loads.
  GameMatch* CurrentMatch() const { return m_CurrentMatch.get(); }

  /// Starts a game unless a match is already running (or a start is already loading its map).
  void StartGame();
  /// Creates the GameMatch for a described match (called by NetworkManager::StartNetworkMatch).
  void StartMatch(const NetworkMatch& networkMatch);
  /// Ends the match with the outcome, unloads the map and resets the camera.
  void EndGame(bool isWin);
  /// Ends the game as lost and starts a new one.
  void Restart();
  /// Advances to the next map and ends the game as won.
  void OnPlayerWin();
  /// Ends the game as lost.
  void OnPlayerLose();
  /// Creates the NetworkManager object from m_NetworkPrefab.
  void PrepareNetwork();
  /// The local match description: actor 0 the player, actors 1 … BotCount bots, the mode's index.
  NetworkMatch GenerateDebugNetworkMatch() const;

  /// Whether the device is weak (no game operation asks), from the platform's system information.
  static bool IsLowEndDevice();
  /// The rule itself: memory in MB (0 = unknown), the operating-system description, editor or not.
  static bool IsLowEndDevice(int systemMemoryMB, std::string_view operatingSystem, bool isEditor);

  /// The data asset "FrameworkData", loaded on first use (null, error logged, when missing).
  static Framework::FrameworkData* FrameworkData();
  /// The data asset "GameData", loaded on first use (null, error logged, when missing).
  static Framework::GameData* GameData();
  /// Forgets the cached data assets (code reload, tests).
  static void ResetStatics();

  void Awake() override;
  void OnDestroy() override;

  /// Template whose root carries the NetworkManager. Set in the editor.
  std::shared_ptr<Engine::Template> m_NetworkPrefab;
  /// The mode to play and its bot count. Set in the editor.
  std::shared_ptr<FrameworkModeData> m_ModeData;

 private:
  void OnMatchStarted();
  void EndMatch(const GameMatch::GameMatchResult& result);

  std::unique_ptr<GameMatch> m_CurrentMatch;
  // StartGame has asked for the map and the match is not built yet.
  bool m_IsStarting = false;
  static inline std::shared_ptr<Framework::FrameworkData> s_FrameworkData;
  static inline std::shared_ptr<Framework::GameData> s_GameData;
};

}  // namespace Framework
