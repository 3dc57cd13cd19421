#pragma once
// Keeps one window open at a time: a window that shows itself closes the one shown before it.
#include "engine/core/Object.h"
#include "toolkit/Singleton.h"

namespace Framework::UI {

class UIBaseWindow;

class UIWindowManager : public Toolkit::Singleton<UIWindowManager> {
  ENGINE_TYPE(UIWindowManager)
 public:
  static constexpr const char* kFullTypeName = "Framework.UI.UIWindowManager";

  /// The shared instance. The manager of the start scene answers as soon as it has woken, so the
  /// windows waking in the same scene load reach it (a scene cannot be searched until its load ends,
  /// and the shared-instance lookup would make a second manager).
  static UIWindowManager* Instance();
  /// Forgets the instance (code reload, tests).
  static void ResetStatics();

  /// The window shown last (null until the first Show, and once it is destroyed).
  UIBaseWindow* CurrentWindow() const { return m_CurrentWindow.Get(); }

  /// A window was shown: the window shown before it, while still open, is hidden silently, and
  /// `window` becomes the current one. Showing the current window again leaves it open.
  void OnWindowShowed(UIBaseWindow* window);
  /// A window was hidden: nothing to do.
  void OnWindowHided(UIBaseWindow* window) {}

  void Awake() override;
  void OnDestroy() override;

 private:
  Engine::Ref<UIBaseWindow> m_CurrentWindow;
  static inline Engine::Ref<UIWindowManager> s_Woken;
};

}  // namespace Framework::UI
