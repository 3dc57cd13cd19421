#pragma once
// The window over an ended game: its title ("Win" or "Lose"), the coin reward flying to the coins
// display (paid on a win and on a loss alike), and three buttons that end the match:
//   Close    after a win: the floor counts as completed (next map); after a loss: the game ends as lost
//   Restart  the game ends as lost and starts again on the same floor
//   Next     the floor counts as completed and the next one starts at once
#include <memory>

#include "engine/core/Object.h"
#include "framework/GameFinish.h"
#include "framework/GameMatch.h"
#include "ui/UIBaseWindow.h"

namespace Engine {
class Button;
class Template;
class Text;
class Transform;
}  // namespace Engine

namespace Framework::UI {

class UICoins;

class UIFinishWindow : public UIBaseWindow {
  ENGINE_TYPE(UIFinishWindow)
 public:
  /// The finish type of the last "OnGameFinished".
  Framework::GameFinish FinishType() const { return m_FinishType; }
  /// The coins the window pays for `finishType`.
  int RewardFor(Framework::GameFinish finishType) const;

  /// Opens the window (closing the one before), removes the previous game's flying coins, sets the
  /// title and starts the reward animation, which credits the reward to the wallet.
  void Show(bool silent) override;
  /// "Submit" with nothing focused: Next after a win, Restart after a loss.
  Engine::Button* DefaultButton() const override;
  /// "Cancel": Close.
  void OnCancel() override;

  void Awake() override;
  void OnDestroy() override;

  /// Coins paid for a lost game.
  int m_LoseCoinAmount = 100;
  /// Coins paid for a won game.
  int m_WinCoinAmount = 200;
  Engine::Ref<Engine::Text> m_TitleText;
  /// The coins display the flying coins head for.
  Engine::Ref<UICoins> m_Coins;
  /// Template whose root carries a UICoinAnimation.
  std::shared_ptr<Engine::Template> m_CoinAnimationPrefab;
  /// Parent of the reward animation.
  Engine::Ref<Engine::Transform> m_CoinAnimationPlacement;
  Engine::Ref<Engine::Button> m_CloseButton;
  Engine::Ref<Engine::Button> m_RestartButton;
  Engine::Ref<Engine::Button> m_NextButton;
  Framework::GameFinish m_FinishType = Framework::GameFinish::Win;

 protected:
  /// Close: hides the window; a win completes the floor, a loss ends the game as lost.
  virtual void OnClickClose();
  /// Hooks for a derived window; nothing here.
  virtual void OnMatchStarted() {}
  virtual void OnMatchEnded(Framework::GameMatch::GameMatchResult result) {}

 private:
  void OnGameFinished(Framework::GameFinish finishType);
  void OnCloseButton();
  void OnRestartButton();
  void OnNextButton();
};

}  // namespace Framework::UI
