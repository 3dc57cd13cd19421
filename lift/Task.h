#pragma once
// A machine on the floor that must be repaired. Its progress rises while a character works at it
// (Interact … StopInteract); while the player works, the work panel shows a quick-time mini-game at
// every MiniGameFrequency of progress, and a won mini-game adds a bonus. At progress 1 the machine is
// complete and the mode counts it. Bots repair by adding progress directly.
#include <memory>

#include "character/IInteractable.h"
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/data/Template.h"
#include "lift/MiniGame.h"
#include "toolkit/TypeEnum.h"

namespace Engine {
class AudioSource;
}
namespace Controller::Character {
class BaseCharacter;
}
namespace Framework::Lift {
class LiftMode;
}

namespace Framework::Tasks {

// MiniGame is included, not declared: TypeEnum<MiniGame> looks up its class by typeid, which needs
// the whole type wherever the template's members are made (Clang makes them in every file using Task).
class Task : public Engine::Component, public Framework::Character::Abilities::IInteractable {
  ENGINE_TYPE(Task)
 public:
  /// Progress changes smaller than this raise no OnProgressChanged.
  static constexpr float kProgressChangeStep = 0.015f;

  /// Raised with the new progress when it has moved by more than kProgressChangeStep since the last raise.
  Engine::Signal<float> OnProgressChanged;

  bool UseMiniGame() const { return m_UseMiniGame; }
  const TypeEnum<MiniGame>& MiniGameType() const { return m_MiniGameType; }
  float MiniGameFrequency() const { return m_MiniGameFrequency; }
  bool IsCompleted() const { return m_IsCompleted; }
  /// 0 to 1 (exactly 1 once completed).
  float Progress() const { return m_Progress; }
  void SetProgress(float value);
  /// Adds to the progress and completes the machine when it reaches 1.
  void AddProgress(float addProgress);
  /// Marks the machine done (once): its arrow goes, a character still at work is sent away with a
  /// failure, and the mode counts it.
  void Complete();
  /// A mini-game ended (also called directly with a null mini-game): the result sound, and the bonus
  /// on a success.
  void OnMiniGameCompleted(MiniGame* miniGame, bool isSuccess);

  // The interactable side, used by the interact ability.
  Engine::SceneObject* SceneObject() const override { return gameObject(); }
  void Interact(Controller::Character::BaseCharacter* character) override;
  /// True while nobody works at it and it is not completed.
  bool CanInteract(Controller::Character::BaseCharacter* character) const override;
  /// Ends the work and stops the worker's interact ability.
  void StopInteract() override;

  bool IsInteracting() const { return m_IsInteracting; }
  /// The character working at it through Interact, or null.
  Controller::Character::BaseCharacter* InteractingCharacter() const { return m_Character.Get(); }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  bool m_UseMiniGame = false;
  /// The mini-game class the work panel shows ("Framework.Tasks.QteMiniGame").
  TypeEnum<MiniGame> m_MiniGameType;
  /// Progress between two mini-games. [Limit: > 0]
  float m_MiniGameFrequency = 0.15f;
  /// Progress a won mini-game adds.
  float m_SuccessMiniGameProgress = 0.15f;
  /// Progress per second of work. [Units: 1/s]
  float m_ProgressSpeed = 0.05f;
  /// Where the mini-game result sounds play (optional).
  Engine::Ref<Engine::AudioSource> m_MiniGameSource;
  /// Template of the off-screen arrow for this machine (its root carries an Indicator).
  std::shared_ptr<Engine::Template> m_IndicatorPrefab;

 private:
  void OnMatchStarted();

  bool m_IsCompleted = false;
  float m_Progress = 0;
  bool m_IsInteracting = false;
  Engine::Ref<Framework::Lift::LiftMode> m_Mode;
  float m_LastProgress = 0;
  Engine::Ref<Controller::Character::BaseCharacter> m_Character;
};

}  // namespace Framework::Tasks
