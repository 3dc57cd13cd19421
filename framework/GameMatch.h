#pragma once
// One running match: its mode object, its characters (index = actor index), whether it is active, and
// OnStarted, raised once when every character exists.
#include <memory>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "framework/NetworkMatch.h"

namespace Controller::Character {
class BaseCharacter;
class PlayerCharacter;
}  // namespace Controller::Character

namespace Framework {

class BaseMode;

class GameMatch {
 public:
  /// The outcome handed to everyone when the match ends: (true, 1) for a win, (false, -1) for a loss.
  struct GameMatchResult {
    GameMatchResult() = default;
    GameMatchResult(bool isWin, int points) : IsWin(isWin), Points(points) {}
    bool IsWin = false;
    int Points = 0;
    bool operator==(const GameMatchResult&) const = default;
  };

  /// Loads the mode data named by the description, creates and initialises the mode object, and
  /// starts the spawn routine on the driver (the player exists when this returns).
  explicit GameMatch(const NetworkMatch& networkMatch);
  ~GameMatch();
  GameMatch(const GameMatch&) = delete;
  GameMatch& operator=(const GameMatch&) = delete;

  BaseMode* Mode() const { return m_Mode.Get(); }
  /// Empty until spawning has finished.
  const std::vector<Engine::Ref<Controller::Character::BaseCharacter>>& Characters() const { return m_Characters; }
  bool IsActive() const { return m_IsActive; }
  /// Raised once when spawning has finished (while IsActive is still false).
  Engine::Signal<>& OnStarted() { return m_OnStarted; }
  /// Kept for completeness: nothing writes it.
  const GameMatchResult& Result() const { return m_Result; }

  /// Destroys the mode's scene object.
  void Clear();
  Controller::Character::PlayerCharacter* GetLocalPlayer() const;
  /// The first character whose ActorId is `actorId`, else null.
  Controller::Character::BaseCharacter* GetCharacter(int actorId) const;
  template <typename T> bool TryGetMode(T*& mode) const {
    mode = dynamic_cast<T*>(Mode());
    return mode != nullptr;
  }

 private:
  void OnMatchPaused(bool isPaused);
  void OnSpawned(std::vector<Engine::Ref<Controller::Character::BaseCharacter>> characters);

  Engine::Ref<BaseMode> m_Mode;
  std::vector<Engine::Ref<Controller::Character::BaseCharacter>> m_Characters;
  bool m_IsActive = false;
  Engine::Signal<> m_OnStarted;
  GameMatchResult m_Result;
  // Token the bus handlers and the spawn callback hold: a plain class has no Object life of its own.
  std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

}  // namespace Framework
