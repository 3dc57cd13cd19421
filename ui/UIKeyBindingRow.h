#pragma once
// One action of the settings window's key-bindings list: its keys on a button ("Space", "C / Left
// Ctrl"). Clicking the button (or pressing Submit on it) waits for a key: the next key pressed becomes
// the action's first key (the others stay), is stored in the player's bindings file and is in force at
// once; Escape gives up waiting. While it waits, the window's keyboard navigation leaves keys alone.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace Framework::UI {

class UIKeyBindingRow : public Engine::Component {
  ENGINE_TYPE(UIKeyBindingRow)
 public:
  static constexpr const char* kWaitingText = "Press a key...";

  bool IsWaiting() const { return m_Waiting; }
  /// Starts waiting for a key (what the button does).
  void BeginRebind();
  /// Stops waiting without a change.
  void CancelRebind();
  /// Shows the slot's keys as the bindings have them now.
  void Refresh();

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  /// The slot: a button's name ("Jump") or an axis direction ("Vertical+", "Horizontal-").
  std::string m_Binding;
  /// The button that shows the keys and starts a rebind.
  Engine::Ref<Engine::Button> m_Button;
  /// The text showing the keys (on the button).
  Engine::Ref<Engine::Text> m_KeysText;

 private:
  void Capture(bool on);

  bool m_Waiting = false;
  int m_WaitingSince = 0;
  uint32_t m_ShownVersion = UINT32_MAX;
};

}  // namespace Framework::UI
