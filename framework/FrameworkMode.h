#pragma once
// What every playable mode shares: it hears "OnMatchStarted" (the virtual OnMatchStarted runs) and ends
// the game with OnGameEnd ("OnGameFinished", "OnMatchPaused"(true), the win or loss sound).
#include "engine/core/Object.h"
#include "framework/BaseMode.h"
#include "framework/GameFinish.h"

namespace Engine {
class AudioSource;
}

namespace Framework {

class FrameworkMode : public BaseMode {
  ENGINE_TYPE(FrameworkMode)
 public:
  bool IsFinished() const { return m_IsFinished; }

  /// Subscribe and unsubscribe "OnMatchStarted"; derived modes that override them call these first.
  void Awake() override;
  void OnDestroy() override;

  /// Where the win or loss sound plays. Set in the editor.
  Engine::Ref<Engine::AudioSource> m_FinishAudioSource;

 protected:
  /// Called by the derived mode once, when the outcome is decided (it does not check IsFinished).
  virtual void OnGameEnd(GameFinish type);
  /// Called when "OnMatchStarted" is published; nothing here.
  virtual void OnMatchStarted() {}

 private:
  void HandleMatchStarted() { OnMatchStarted(); }
  bool m_IsFinished = false;
};

}  // namespace Framework
