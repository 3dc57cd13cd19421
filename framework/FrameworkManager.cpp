/*
 * Takes a game from start to end. StartGame asks for the map and continues in a callback, which
 * hands a generated description to the NetworkManager; StartMatch then builds the GameMatch and
 * relays its start signal as a global event. Winning, losing and restarting all go through
 * EndGame, which ends the match before unloading the map. m_IsStarting covers the gap between
 * asking for the map and the callback.
 */
#include "framework/FrameworkManager.h"

#include <cctype>
#include <charconv>

#include "camera/CameraController.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/platform/Platform.h"
#include "framework/BaseModeData.h"
#include "framework/FrameworkData.h"
#include "framework/GameComponents.h"
#include "framework/GameData.h"
#include "framework/MapManager.h"
#include "framework/NetworkManager.h"
#include "toolkit/EventHandler.h"

namespace Framework {

using Toolkit::EventHandler;
using Toolkit::Events;

void FrameworkManager::Awake() {
  Singleton::Awake();
  Engine::Application::SetTargetFrameRate(60);
  PrepareNetwork();
}

void FrameworkManager::OnDestroy() {
  Singleton::OnDestroy();
  // Drops the match directly: unlike EndMatch, this neither calls Clear nor raises OnMatchEnded.
  m_CurrentMatch.reset();
}

void FrameworkManager::PrepareNetwork() {
  if (!m_NetworkPrefab) {
    Engine::Log::Error("FrameworkManager '{}': m_NetworkPrefab is not set; there is no network manager", name());
    return;
  }
  Engine::SceneObject* network = m_NetworkPrefab->Instantiate();
  if (!network || !network->GetComponent<NetworkManager>())
    Engine::Log::Error("FrameworkManager '{}': the template '{}' has no NetworkManager on its root", name(),
                       m_NetworkPrefab->resourcePath());
}

void FrameworkManager::StartGame() {
  // Mended fault: while the map loads there is no match yet, so a second start would load again and
  // build a second match over the first (whose characters would be left behind). A start already on
  // its way is waited for instead.
  if (m_CurrentMatch || m_IsStarting) return;
  EventHandler::Execute(Events::OnMatchWillStart);
  Maps::MapManager* maps = Maps::MapManager::Instance();
  if (!maps) return;
  // Set before StartMap because the callback tests it: if the callback ran at once, a flag set
  // afterwards would make it give up and then block later starts.
  m_IsStarting = true;
  Engine::Ref<FrameworkManager> self(this);
  maps->StartMap([self] {
    FrameworkManager* driver = self.Get();
    // The manager may be gone by the time the map is ready. EndGame clears the flag, so a map that
    // arrives after it starts no match unless a new start has set the flag again.
    if (!driver || !driver->m_IsStarting) return;
    driver->m_IsStarting = false;
    NetworkManager* network = NetworkManager::Instance();
    if (!network) {
      Engine::Log::Error("FrameworkManager: no NetworkManager to start the match with");
      return;
    }
    network->StartNetworkMatch(driver->GenerateDebugNetworkMatch());
  });
}

NetworkMatch FrameworkManager::GenerateDebugNetworkMatch() const {
  NetworkMatch match;
  int botCount = 0;
  if (m_ModeData) {
    match.ModeIndex = m_ModeData->Index();
    botCount = m_ModeData->BotCount();
  } else {
    Engine::Log::Error("FrameworkManager '{}': m_ModeData is not set; the match has no bots", name());
  }
  match.Actors.emplace_back(0, false);
  // A BotCount of 5 gives actors 0 to 5, six in all; without mode data only the player remains.
  for (int id = 1; id <= botCount; ++id) match.Actors.emplace_back(id, true);
  return match;
}

void FrameworkManager::StartMatch(const NetworkMatch& networkMatch) {
  // Like the assignment it stands for, CurrentMatch reads null while the match is being built.
  m_CurrentMatch.reset();
  auto match = std::make_unique<GameMatch>(networkMatch);
  m_CurrentMatch = std::move(match);
  // Attached only once the match is built, so a start signalled inside the constructor would go
  // unheard.
  m_CurrentMatch->OnStarted().Add(Engine::Delegate<void()>(this, &FrameworkManager::OnMatchStarted));
}

void FrameworkManager::OnMatchStarted() {
  // The same object and method as in StartMatch identify the handler to remove, so it answers one
  // start per match.
  if (m_CurrentMatch)
    m_CurrentMatch->OnStarted().Remove(Engine::Delegate<void()>(this, &FrameworkManager::OnMatchStarted));
  EventHandler::Execute(Events::OnMatchStarted);
}

void FrameworkManager::EndGame(bool isWin) {
  StopAllCoroutines();
  m_IsStarting = false;
  // Ends the match while its map is still loaded. With no match this does nothing, and the map and
  // camera steps still run.
  EndMatch(GameMatch::GameMatchResult(isWin, isWin ? 1 : -1));
  if (Maps::MapManager* maps = Maps::MapManager::Instance()) maps->UnloadCurrentMap();
  if (GameComponents* components = GameComponents::Instance(); components && components->CameraController())
    components->CameraController()->ResetPositionAndRotation();
}

void FrameworkManager::EndMatch(const GameMatch::GameMatchResult& result) {
  if (!m_CurrentMatch) return;
  m_CurrentMatch->Clear();
  // Moved out before the event, so listeners find CurrentMatch null, while the ended match itself
  // lives until this method returns.
  std::unique_ptr<GameMatch> ended = std::move(m_CurrentMatch);
  EventHandler::Execute(Events::OnMatchEnded, result);
}

void FrameworkManager::Restart() {
  StopAllCoroutines();
  // Has to come first: StartGame returns at once while a match or a pending start exists.
  EndGame(false);
  StartGame();
}

void FrameworkManager::OnPlayerLose() {
  StopAllCoroutines();
  EndGame(false);
}

void FrameworkManager::OnPlayerWin() {
  StopAllCoroutines();
  // Runs before EndGame, while the completed map has not yet been unloaded.
  if (Maps::MapManager* maps = Maps::MapManager::Instance()) maps->OnMapCompleted();
  EndGame(true);
}

bool FrameworkManager::IsLowEndDevice() {
  // There is no editor: only the device's memory and its operating-system text decide.
  const Engine::SystemInfo& system = Engine::Platform::systemInfo();
  return IsLowEndDevice(system.systemMemorySize(), system.operatingSystem(), false);
}

bool FrameworkManager::IsLowEndDevice(int systemMemoryMB, std::string_view operatingSystem, bool isEditor) {
  // 2048 MB counts as weak whatever the system text says; 2049 or an unknown size goes on to the
  // text.
  if (systemMemoryMB <= 2048 && systemMemoryMB > 0) return true;
  if (isEditor) return false;
  // The three characters after the first "-" ("... API-23 ..."), from the start when there is none.
  size_t dash = operatingSystem.find('-');
  // For "API-23 x" this leaves "23 x", cut to "23 " and trimmed to "23", which counts as weak;
  // "API-30" gives 30 and does not.
  std::string_view digits = operatingSystem.substr(dash == std::string_view::npos ? 0 : dash + 1);
  digits = digits.substr(0, 3);
  auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!digits.empty() && blank(digits.front())) digits.remove_prefix(1);
  while (!digits.empty() && blank(digits.back())) digits.remove_suffix(1);
  // from_chars accepts neither leading blanks nor a plus sign, so both are removed first.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  int apiLevel = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), apiLevel);
  // The whole remainder must be a number: text such as "9 (" is no API level and does not count as
  // weak.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return false;
  Engine::Log::Info("{}", apiLevel);
  return apiLevel >= 1 && apiLevel <= 23;
}

Framework::FrameworkData* FrameworkManager::FrameworkData() {
  // A failed load leaves the pointer null, so the next call tries again.
  if (!s_FrameworkData) s_FrameworkData = Engine::Resources::Load<Framework::FrameworkData>("FrameworkData");
  return s_FrameworkData.get();
}

Framework::GameData* FrameworkManager::GameData() {
  if (!s_GameData) s_GameData = Engine::Resources::Load<Framework::GameData>("GameData");
  return s_GameData.get();
}

void FrameworkManager::ResetStatics() {
  // The getters return raw pointers that these caches keep alive, so callers should fetch them
  // again after a reset.
  s_FrameworkData.reset();
  s_GameData.reset();
  Singleton::ResetStatics();
}

}  // namespace Framework
