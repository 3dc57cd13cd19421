#pragma once
// The pause menu over a running match: game time stops while it is up (Escape or the gamepad's Start
// opens it, and so does the window losing focus), and it offers Resume, Settings and Exit to menu.
// Settings opens the settings window over it; closing that comes back here, the game still paused.
// Resume (or "Cancel" again) lets time run on; Exit to menu abandons the match as lost, like the
// in-match exit button (no finish window, no coins).
#include "engine/core/Object.h"
#include "ui/UIBaseWindow.h"

namespace Engine {
class Button;
}

namespace Framework::UI {

class UIPauseWindow : public UIBaseWindow {
  ENGINE_TYPE(UIPauseWindow)
 public:
  /// The game is paused: from opening until Resume or Exit (also while Settings is over it).
  bool IsPaused() const { return m_Paused; }

  /// Opens the menu and stops game time (the time scale it had comes back on Resume).
  void Show(bool silent) override;
  /// Resume: closes the menu and lets game time run again.
  void Resume();
  /// Exit to menu: game time runs again and the match is abandoned as lost.
  void ExitToMenu();

  void Awake() override;
  void OnDestroy() override;

  Engine::Ref<Engine::Button> m_ResumeButton;
  Engine::Ref<Engine::Button> m_SettingsButton;
  Engine::Ref<Engine::Button> m_ExitButton;
  /// Opened by the Settings button (it comes back to this window when closed).
  Engine::Ref<UIBaseWindow> m_SettingsWindow;

 private:
  void OnSettings();
  void Unpause();

  bool m_Paused = false;
};

}  // namespace Framework::UI
