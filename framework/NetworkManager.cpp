#include "framework/NetworkManager.h"

#include <algorithm>

#include "character/BaseCharacter.h"
#include "character/CharacterMotorHooks.h"
#include "character/NpcCharacter.h"
#include "character/PlayerCharacter.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "framework/CharacterManager.h"
#include "framework/FrameworkManager.h"
#include "framework/GameComponents.h"
#include "framework/Map.h"
#include "framework/MapManager.h"
#include "framework/SpawnPoint.h"
#include "framework/SpawnSpacing.h"

namespace Framework {

using Controller::Character::BaseCharacter;

void NetworkManager::Awake() {
  s_Instance = this;
  // Vertical sync is the renderer's switch (off by default; headless runs have none).
  Engine::Application::SetTargetFrameRate(120);
}

void NetworkManager::OnDestroy() {
  // Clears the reference only if it still points here, so destroying an old manager does not
  // unregister a newer one.
  if (s_Instance.Get() == this) s_Instance.Reset();
}

float NetworkManager::GetTime() { return Engine::Time::time(); }

void NetworkManager::StartNetworkMatch(const NetworkMatch& networkMatch) {
  // Stored before the driver is called, so code run by StartMatch already reads the new
  // description from CurrentNetworkMatch().
  m_NetworkMatch = networkMatch;
  if (FrameworkManager* driver = FrameworkManager::Instance()) driver->StartMatch(networkMatch);
}

Engine::SceneObject* NetworkManager::SpawnObject(const std::shared_ptr<Engine::Template>& prefab,
                                                 const Engine::Vector3& position, const Engine::Quaternion& rotation,
                                                 const char* wanted) {
  if (!prefab) {
    Engine::Log::Error("NetworkManager: no template to spawn a {} from", wanted);
    return nullptr;
  }
  return prefab->Instantiate(position, rotation);
}

// Needs a non-null prefab; Spawn calls it only after SpawnObject has returned a copy, which proves
// there was one.
void NetworkManager::ReportMissing(const std::shared_ptr<Engine::Template>& prefab, Engine::SceneObject* copy,
                                   const char* wanted) {
  Engine::Log::Error("NetworkManager: the template '{}' has no {} on its root", prefab->resourcePath(), wanted);
  Engine::DestroyImmediate(copy);
}

namespace {

using PointList = std::vector<Engine::Ref<SpawnPoint>>;

// The map's live spawn points (a point destroyed since the map loaded is left out).
PointList MapSpawnPoints() {
  PointList points;
  Maps::MapManager* maps = Maps::MapManager::Instance();
  Maps::Map* map = maps ? maps->CurrentMap() : nullptr;
  if (!map) return points;
  for (const auto& point : map->SpawnPoints())
    if (point) points.push_back(point);
  return points;
}

void RemoveFirst(PointList& points, const Engine::Ref<SpawnPoint>& point) {
  auto it = std::find(points.begin(), points.end(), point);
  if (it != points.end()) points.erase(it);
}

// The list must not be empty. Taking the point out keeps two bots off the same point until the
// list is refilled.
Engine::Ref<SpawnPoint> TakeRandom(PointList& points) {
  size_t index = static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(points.size())));
  Engine::Ref<SpawnPoint> point = points[index];
  points.erase(points.begin() + static_cast<ptrdiff_t>(index));
  return point;
}

}  // namespace

Engine::Coroutine NetworkManager::SpawnCharactersAsync(NetworkMatch networkMatch, SpawnResult result) {
  // The routine runs on the driver: it must not touch this manager after its first step.
  std::vector<Engine::Ref<BaseCharacter>> characters(networkMatch.Actors.size());
  PointList spawnPoints = MapSpawnPoints();
  if (spawnPoints.empty()) {
    if (result) result({});
    co_return;
  }

  PointList candidates;
  for (const auto& point : spawnPoints)
    if (dynamic_cast<PlayerSpawnPoint*>(point.Get())) candidates.push_back(point);
  if (candidates.empty()) candidates = spawnPoints;
  Engine::Ref<SpawnPoint> playerSpawnPoint =
      candidates[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(candidates.size())))];
  RemoveFirst(spawnPoints, playerSpawnPoint);

  for (size_t i = 0; i < networkMatch.Actors.size(); ++i) {
    const NetworkActor& actor = networkMatch.Actors[i];
    Engine::Ref<SpawnPoint> point = playerSpawnPoint;
    if (actor.IsBot) {
      if (!spawnPoints.empty()) {
        point = TakeRandom(spawnPoints);
      } else {
        // Mended fault: a map whose only spawn point is the player's would index an empty list here.
        // The bot shares the player's point instead, and the map is reported.
        Engine::Log::Error("NetworkManager: the map has no spawn point besides the player's; bot {} spawns on it",
                           actor.ActorId);
      }
    }
    if (!point) {
      Engine::Log::Error("NetworkManager: the spawn point of actor {} is gone; spawning stops", actor.ActorId);
      break;
    }

    Engine::Vector3 position = SpawnPoint::DropToGround(point->transform()->position(), SpawnPoint::SpawnDropLayers());
    Engine::Quaternion rotation = point->transform()->rotation();

    if (spawnPoints.empty()) {
      spawnPoints = MapSpawnPoints();
      RemoveFirst(spawnPoints, playerSpawnPoint);
    }

    GameComponents* components = GameComponents::Instance();
    CharacterManager* manager = components ? components->CharacterManager() : nullptr;
    BaseCharacter* character = nullptr;
    if (!manager)
      Engine::Log::Error("NetworkManager: GameComponents has no m_CharacterManager; actor {} is not spawned",
                         actor.ActorId);
    else if (actor.IsBot)
      character = manager->CreateBot(position, rotation);
    else
      character = manager->CreatePlayer(position, rotation);

    if (character) {
      // Points are reused when bots outnumber them: no two bodies may stand inside each other.
      if (const auto* capsule = character->GetComponent<Engine::CapsuleCollider>()) {
        bool found = false;
        const Engine::Vector3 spot = SpawnSpacing::FreeSpot(position, Engine::EulerAngles(rotation).y, *capsule, found);
        if (!found)
          Engine::Log::Warning("NetworkManager: no free spot near spawn point '{}'; actor {} stands where it is",
                               point->gameObject()->name(), actor.ActorId);
        else if (spot != position)
          character->transform()->SetPosition(spot);
      }
      Controller::Character::RotateMotor(character, Engine::EulerAngles(rotation).y);
      character->Initialize(actor.ActorId);
      characters[i] = character;
    }
    co_await Engine::WaitForNextFrame();
  }
  if (result) result(std::move(characters));
}

}  // namespace Framework
