#pragma once
// Base of every window. Showing a window tells the window manager, which closes the window shown
// before it (one window open at a time); hiding deactivates the window's object. Windows may be laid
// out anywhere in the editor: on creation each moves to the centre of its parent (anchored position 0).
#include "engine/core/Component.h"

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

  void Awake() override;

 private:
  bool m_IsOpened = false;
};

}  // namespace Framework::UI
