#pragma once
// The settings window of the menu: master, music and effects volume, mouse and stick sensitivity,
// invert Y, field of view, vsync and the frame cap. Every control shows the stored value when the
// window opens and applies a change at once (GameSettings::Set). The menu's Settings button opens it;
// its Close button hides it and shows the window it returns to (the menu window) again.
#include "engine/core/Object.h"
#include "ui/GameSettings.h"
#include "ui/UIBaseWindow.h"

namespace Engine {
class Button;
class Slider;
class Text;
class Toggle;
}  // namespace Engine

namespace Framework::UI {

class UISettingsWindow : public UIBaseWindow {
  ENGINE_TYPE(UISettingsWindow)
 public:
  // Editor-set controls (any of them may be left out).
  Engine::Ref<Engine::Slider> m_MasterVolume;
  Engine::Ref<Engine::Slider> m_MusicVolume;
  Engine::Ref<Engine::Slider> m_EffectsVolume;
  Engine::Ref<Engine::Slider> m_MouseSensitivity;
  Engine::Ref<Engine::Slider> m_StickSensitivity;
  Engine::Ref<Engine::Toggle> m_InvertY;
  Engine::Ref<Engine::Slider> m_FieldOfView;
  Engine::Ref<Engine::Toggle> m_Vsync;
  Engine::Ref<Engine::Slider> m_FrameCap;
  /// Shows the frame cap's value ("Off" for 0).
  Engine::Ref<Engine::Text> m_FrameCapText;
  /// The menu's button that opens this window.
  Engine::Ref<Engine::Button> m_OpenButton;
  Engine::Ref<Engine::Button> m_CloseButton;
  /// Shown again when the window closes, unless it was opened from another window (the pause menu),
  /// which then comes back instead.
  Engine::Ref<UIBaseWindow> m_ReturnWindow;

  /// Opens the window with every control showing the stored value.
  void Show(bool silent) override;
  /// Close: hides the window and shows the return window.
  void OnClickClose();
  /// Puts the stored values into the controls without applying them again.
  void Refresh();

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnOpenClicked() { Show(false); }
  void OnMasterVolume(float v) { Changed(GameSettings::Option::MasterVolume, v); }
  void OnMusicVolume(float v) { Changed(GameSettings::Option::MusicVolume, v); }
  void OnEffectsVolume(float v) { Changed(GameSettings::Option::EffectsVolume, v); }
  void OnMouseSensitivity(float v) { Changed(GameSettings::Option::MouseSensitivity, v); }
  void OnStickSensitivity(float v) { Changed(GameSettings::Option::StickSensitivity, v); }
  void OnInvertY(bool on) { Changed(GameSettings::Option::InvertY, on ? 1.0f : 0.0f); }
  void OnFieldOfView(float v) { Changed(GameSettings::Option::FieldOfView, v); }
  void OnVsync(bool on) { Changed(GameSettings::Option::Vsync, on ? 1.0f : 0.0f); }
  void OnFrameCap(float v) { Changed(GameSettings::Option::FrameCap, v); }
  /// Stores and applies; the control then shows the value kept (a clamped frame cap).
  void Changed(GameSettings::Option option, float value);
  void Connect(bool add);

  Engine::Ref<UIBaseWindow> m_OpenedFrom;
};

}  // namespace Framework::UI
