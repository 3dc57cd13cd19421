#pragma once
// Base of every window. Showing a window tells the window manager, which closes the window shown
// before it (one window open at a time) unless the new one is a popup, which opens over it; hiding
// deactivates the window's object. Windows may be laid out anywhere in the editor: on creation each
// moves to the centre of its parent (anchored position 0).
//
// The window on top (the window manager's TopWindow) takes the keyboard and the gamepad: the focus
// moves among its widgets (those under m_NavigationRoot, else under the window itself), "Submit"
// presses the focused widget or the default button, and "Cancel" backs out (OnCancel).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Button;
class Transform;
}  // namespace Engine

namespace Framework::UI {

class UIBaseWindow : public Engine::Component {
  ENGINE_TYPE(UIBaseWindow)
 public:
  /// Shown and not hidden since (the window manager and the shop's page switch read it).
  bool IsOpened() const { return m_IsOpened; }

  /// Opens the window: IsOpened, the window manager hears of it, the object becomes active.
  /// `silent` is passed along for derived windows; callers pass false, the window manager true.
  virtual void Show(bool silent);
  /// Closes the window: IsOpened false, the window manager hears of it, the object becomes inactive.
  virtual void Hide(bool silent);

  /// A popup opens over the current window instead of closing it, and closes with it.
  virtual bool IsPopup() const { return false; }
  /// The button "Submit" presses when nothing is focused (m_DefaultButton unless a window knows better).
  virtual Engine::Button* DefaultButton() const;
  /// What "Cancel" does with the window on top: presses m_CancelButton when there is one, else hides a
  /// popup; a window without either stays (the menu window).
  virtual void OnCancel();
  /// Where the focus moves among widgets: m_NavigationRoot, else the window's own object.
  Engine::Transform* NavigationRoot() const;

  void Awake() override;

  /// Pressed by "Submit" when no widget has the focus. Optional, set in the editor.
  Engine::Ref<Engine::Button> m_DefaultButton;
  /// Pressed by "Cancel" (Escape, the gamepad's B). Optional, set in the editor.
  Engine::Ref<Engine::Button> m_CancelButton;
  /// The part of the screen whose widgets the keyboard and gamepad reach while this window is on top
  /// (the menu window reaches the whole menu layer). Optional; the window's own object by default.
  Engine::Ref<Engine::Transform> m_NavigationRoot;

 private:
  bool m_IsOpened = false;
};

}  // namespace Framework::UI
