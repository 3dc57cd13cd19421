#pragma once
// Keeps one window open at a time: a window that shows itself closes the one shown before it. Popups
// (the gift list) open over the current window instead and close with it.
//
// It also keeps the open windows in the order they were opened: the last one shown is on top, is
// drawn over the others of its layer, and takes the keyboard and the gamepad (HandleNavigation):
//   arrows, the D-pad or a stick   move the focus to the nearest widget that way (a focused slider
//                                  moves its value with left and right); held, they repeat
//   Tab / Shift+Tab ("MenuNext")   the next / previous widget in reading order
//   "Submit" (Enter, A)            presses the focused widget (a text field starts its edit), else the
//                                  window's default button
//   "Cancel" (Escape, B)           the window's cancel action (its cancel button; a popup closes)
#include <vector>

#include "engine/core/Object.h"
#include "toolkit/Singleton.h"

namespace Framework::UI {

class UIBaseWindow;

class UIWindowManager : public Toolkit::Singleton<UIWindowManager> {
  ENGINE_TYPE(UIWindowManager)
 public:
  static constexpr const char* kFullTypeName = "Framework.UI.UIWindowManager";
  /// Seconds a held direction waits before it repeats, and between repeats [Units: s, unscaled].
  static constexpr float kRepeatDelay = 0.4f, kRepeatInterval = 0.15f;

  /// The shared instance. The manager of the start scene answers as soon as it has woken, so the
  /// windows waking in the same scene load reach it (a scene cannot be searched until its load ends,
  /// and the shared-instance lookup would make a second manager).
  static UIWindowManager* Instance();
  /// Forgets the instance (code reload, tests).
  static void ResetStatics();

  /// The window shown last that is not a popup (null until the first Show, and once it is destroyed).
  UIBaseWindow* CurrentWindow() const { return m_CurrentWindow.Get(); }
  /// The open window or popup opened last whose object is shown (one on a hidden layer does not
  /// count), or null.
  UIBaseWindow* TopWindow() const;
  /// Open windows and popups, oldest first.
  std::vector<UIBaseWindow*> OpenWindows() const;

  /// A window was shown. A popup joins the top of the open windows (drawn last of its layer). Any
  /// other window hides the window shown before it, while still open, silently, and becomes the
  /// current one; showing the current window again leaves it open.
  void OnWindowShowed(UIBaseWindow* window);
  /// A window was hidden: it leaves the open windows, and so do the popups opened over it.
  void OnWindowHided(UIBaseWindow* window);
  /// Closes every open popup.
  void ClosePopups();

  /// One frame of the keyboard and gamepad on the top window (the UI manager calls it each frame).
  /// Returns whether a window was on top (then it had the keys, and nothing else should read them).
  bool HandleNavigation();
  /// While a widget takes raw keys (a key being rebound), navigation, Submit and Cancel leave them to it.
  /// The frame it lets go still counts as captured (the Escape that ended a wait closes nothing).
  void SetKeyboardCaptured(bool captured);
  bool keyboardCaptured() const;

  void Awake() override;
  void OnDestroy() override;

 private:
  void Forget(UIBaseWindow* window);
  void Submit(UIBaseWindow* top);
  void Move(UIBaseWindow* top, int dx, int dy);

  Engine::Ref<UIBaseWindow> m_CurrentWindow;
  std::vector<Engine::Ref<UIBaseWindow>> m_Open;
  int m_HeldX = 0, m_HeldY = 0;
  float m_RepeatAt = 0;
  bool m_KeyboardCaptured = false;
  int m_CaptureEndedFrame = -1;
  static inline Engine::Ref<UIWindowManager> s_Woken;
};

}  // namespace Framework::UI
