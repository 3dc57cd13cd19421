#pragma once
// The top of the game's UI: switches between the menu layer and the in-match layer as the match
// events arrive, holds the windows and displays other parts reach (load screen, menu window, shop,
// coins, chat), hosts the gift timers' routines, and offers the shake every "not enough coins"
// refusal plays.
//
//   before the first frame   input off, menu window shown, in-match layer off
//   "OnMatchWillStart"       menu layer off (the load screen covers the map load)
//   "OnMatchStarted"         menu window hidden, input and in-match layer on
//   "OnMatchEnded"           in-match layer off, menu layer on, input off, menu window shown
//
// Each frame it also decides who has the keyboard, the mouse and the gamepad (Update):
//   - a window or popup is on top (the menu, the finish window, the pause menu, settings, the gift
//     list): the cursor is free, the window has the keys (UIWindowManager::HandleNavigation), and the
//     player's character takes no input;
//   - a match is being played with nothing on top: the cursor is locked for looking around, except
//     while "FreeCursor" (Alt, the middle mouse button) is held, so the HUD's buttons can be clicked;
//     "Pause" (Escape, Start) or the window losing focus opens the pause menu;
//   - the chat is open ("Chat": T or Enter opens it, Escape closes it): the cursor is free and the
//     character takes no input, as under a window, and the keys go to the chat's field.
#include "engine/core/Object.h"
#include "framework/GameFinish.h"
#include "framework/GameMatch.h"
#include "toolkit/Singleton.h"

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Framework::UI {
class LoadScreen;
class UICoins;
class UIMenuWindow;
class UIPauseWindow;
namespace Shop {
class UIShopWindow;
}
namespace Chatting {
class UIChat;
}
}  // namespace Framework::UI
namespace Framework::Chatting {
class FakeChat;
}

namespace Framework::UI {

class UIManager : public Toolkit::Singleton<UIManager> {
  ENGINE_TYPE(UIManager)
 public:
  static constexpr const char* kFullTypeName = "Framework.UI.UIManager";

  /// The shared instance. The manager of the start scene answers as soon as it has woken, so the
  /// UI waking in the same scene load (gift timers) reaches it rather than making a second one.
  static UIManager* Instance();
  /// The manager that has woken, or null: never makes one (for per-frame questions from the HUD).
  static UIManager* Existing();
  /// Forgets the instance (code reload, tests).
  static void ResetStatics();

  /// Shakes `target` about its Z axis for half a second (75 degrees, 10 steps a second, fading out),
  /// first completing any tween still running on it, and leaves it unrotated. Null: nothing.
  static void DoShake(Engine::Transform* target);

  Framework::UI::LoadScreen* LoadScreen() const { return m_LoadScreen.Get(); }
  UIMenuWindow* MenuWindow() const { return m_MenuWindow.Get(); }
  /// The skin shop window (set in the editor; null without one).
  Shop::UIShopWindow* ShopWindow() const { return m_ShopWindow.Get(); }
  UICoins* CoinsUI() const { return m_CoinsUI.Get(); }
  /// The bots' fake chat (the start scene's "Chat" object).
  Framework::Chatting::FakeChat* FakeChat() const { return m_FakeChat.Get(); }
  /// The in-match chat window.
  Chatting::UIChat* ChatUI() const { return m_ChatUI.Get(); }

  /// A match has started and not yet ended (the in-match layer is up).
  bool MatchRunning() const { return m_MatchRunning; }
  UIPauseWindow* PauseWindow() const { return m_PauseWindow.Get(); }
  /// A window or popup was on top at the last Update (its keys are the window's, not the HUD's).
  bool WindowOnTop() const { return m_WindowOnTop; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  /// The on-screen input controls; active only while a match runs. Set in the editor.
  Engine::Ref<Engine::SceneObject> m_Input;
  /// The in-match layer. Set in the editor.
  Engine::Ref<Engine::SceneObject> m_GameUI;
  /// The menu layer. Set in the editor.
  Engine::Ref<Engine::SceneObject> m_MenuUI;
  /// The load screen the map manager drives. Set in the editor.
  Engine::Ref<Framework::UI::LoadScreen> m_LoadScreen;
  Engine::Ref<UIMenuWindow> m_MenuWindow;
  /// The skin shop window. Set in the editor.
  Engine::Ref<Shop::UIShopWindow> m_ShopWindow;
  Engine::Ref<UICoins> m_CoinsUI;
  /// The bots' fake chat. Set in the editor.
  Engine::Ref<Framework::Chatting::FakeChat> m_FakeChat;
  /// The chat window of the in-match layer. Set in the editor.
  Engine::Ref<Chatting::UIChat> m_ChatUI;
  /// The pause menu of the in-match layer. Set in the editor; without it Escape does not pause.
  Engine::Ref<UIPauseWindow> m_PauseWindow;

 private:
  void OnMatchPaused(bool isPaused) {}
  void OnMatchStarted();
  void OnMatchWillStart();
  void OnMatchEnded(Framework::GameMatch::GameMatchResult result);
  void OnGameFinished(Framework::GameFinish finishType) {}

  /// Holds or frees the local player's input (a window over the match holds it).
  void BlockPlayerInput(bool blocked);

  bool m_MatchRunning = false;
  bool m_WindowOnTop = false;
  uint32_t m_FocusLosses = 0;
  static inline Engine::Ref<UIManager> s_Woken;
};

}  // namespace Framework::UI
