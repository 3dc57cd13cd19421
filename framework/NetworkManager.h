#pragma once
// The local network layer: always connected and authoritative, no transport. It stores the match
// description it is handed, asks the driver to start the match, owns the spawn routine that puts the
// player and the bots on the map's spawn points, and gives the game its shared clock.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "engine/data/Template.h"
#include "framework/NetworkMatch.h"

namespace Controller::Character {
class BaseCharacter;
}

namespace Framework {

class NetworkManager : public Engine::Component {
  ENGINE_TYPE(NetworkManager)
 public:
  using SpawnResult = std::function<void(std::vector<Engine::Ref<Controller::Character::BaseCharacter>>)>;

  /// The live instance (set when it is created), or null.
  static NetworkManager* Instance() { return s_Instance.Get(); }

  bool IsConnected() const { return true; }
  bool IsServer() const { return true; }
  /// Scaled game time in seconds since the game started: the shared clock for cool-downs.
  static float GetTime();

  void StartNetwork() {}
  void Shutdown() {}
  void EndNetworkMatch() {}
  /// Stores the description and has the driver start the match.
  void StartNetworkMatch(const NetworkMatch& networkMatch);
  const NetworkMatch& CurrentNetworkMatch() const { return m_NetworkMatch; }

  /// The spawn routine: the player on a player spawn point during the first step, then one bot per
  /// frame; `result` gets every character (index = actor index) one frame after the last one.
  Engine::Coroutine SpawnCharactersAsync(NetworkMatch networkMatch, SpawnResult result);

  /// A copy of the template at the position and rotation; returns its root's T. A missing template,
  /// or one without a T on its root, is logged and gives null (the copy is destroyed again).
  template <typename T>
  static T* Spawn(const std::shared_ptr<Engine::Template>& prefab, const Engine::Vector3& position,
                  const Engine::Quaternion& rotation) {
    Engine::SceneObject* copy = SpawnObject(prefab, position, rotation, T::kTypeName);
    if (!copy) return nullptr;
    T* component = copy->GetComponent<T>();
    if (!component) ReportMissing(prefab, copy, T::kTypeName);
    return component;
  }

  void Awake() override;
  void OnDestroy() override;

 private:
  static Engine::SceneObject* SpawnObject(const std::shared_ptr<Engine::Template>& prefab,
                                          const Engine::Vector3& position, const Engine::Quaternion& rotation,
                                          const char* wanted);
  static void ReportMissing(const std::shared_ptr<Engine::Template>& prefab, Engine::SceneObject* copy,
                            const char* wanted);

  static inline Engine::Ref<NetworkManager> s_Instance;
  NetworkMatch m_NetworkMatch;
};

}  // namespace Framework
