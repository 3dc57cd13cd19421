#pragma once
// The floor's elevator: a component beside the trigger volume at its door. It opens LiftOpenTime
// seconds after its first frame; once every machine is repaired it waits LiftCloseTime seconds for the
// player to step in (a win) and then leaves (a loss, if the game is still running). OnStateChanged
// reports every state assignment; doors, lights and the HUD countdown follow it. Its marker on the HUD
// points at the await point from the match start, faint until the machines are done.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/data/Template.h"
#include "lift/LiftState.h"

namespace Framework::Lift {

class LiftObject : public Engine::Component {
  ENGINE_TYPE(LiftObject)
 public:
  LiftState State() const { return m_State; }
  /// Raised with the new state on every SetState, also when the state does not change.
  Engine::Signal<LiftState> OnStateChanged;
  /// Seconds from the first frame to Opened.
  int LiftOpenTime() const { return m_LiftOpenTime; }
  /// Seconds from the last machine's completion to Closed.
  int LiftCloseTime() const { return m_LiftCloseTime; }
  /// Where bots wait for the departure (and where the off-screen arrow points).
  Engine::Transform* BotAwaitPoint() const { return m_BotAwaitPoint.Get(); }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  /// A player's collider entering while the elevator waits to close wins the game.
  void OnTriggerEnter(Engine::Collider* other) override;

  int m_LiftOpenTime = 3;
  int m_LiftCloseTime = 15;
  Engine::Ref<Engine::Transform> m_BotAwaitPoint;
  /// Template of the off-screen arrow shown for the await point (its root carries an Indicator).
  std::shared_ptr<Engine::Template> m_IndicatorPrefab;
  /// The await point's marker is shown from the match start so the player always knows where the
  /// elevator is; until the machines are done it is drawn at this alpha, then in full. [Limit: 0..1]
  float m_IndicatorWaitingAlpha = 0.45f;

  /// The await point's marker (null before the match starts or without an off-screen indicator).
  Engine::SceneObject* Marker() const { return m_Marker.Get(); }

 private:
  void Open() { SetState(LiftState::Opened); }
  void Close() { SetState(LiftState::Closed); }
  void SetState(LiftState state);
  void OnStartClosing();
  void OnAllTasksCompleted();
  void OnMatchStarted();
  void SetMarkerAlpha(float alpha);

  LiftState m_State = LiftState::WaitingOpen;
  Engine::Ref<Engine::SceneObject> m_Marker;
};

}  // namespace Framework::Lift
