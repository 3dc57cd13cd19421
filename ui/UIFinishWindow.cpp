#include "ui/UIFinishWindow.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/FrameworkManager.h"
#include "monetization/MonetizationManager.h"
#include "toolkit/EventHandler.h"
#include "toolkit/TransformExtensions.h"
#include "ui/UICoinAnimation.h"
#include "ui/UICoins.h"

namespace Framework::UI {

using Toolkit::EventHandler;
using Toolkit::Events;

void UIFinishWindow::Awake() {
  UIBaseWindow::Awake();
  EventHandler::Subscribe(Events::OnMatchStarted, this, &UIFinishWindow::OnMatchStarted);
  EventHandler::Subscribe(Events::OnMatchEnded, this, &UIFinishWindow::OnMatchEnded);
  EventHandler::Subscribe(Events::OnGameFinished, this, &UIFinishWindow::OnGameFinished);
  if (Engine::Button* b = m_CloseButton.Get()) b->onClick.Add({this, &UIFinishWindow::OnCloseButton});
  if (Engine::Button* b = m_NextButton.Get()) b->onClick.Add({this, &UIFinishWindow::OnNextButton});
  if (Engine::Button* b = m_RestartButton.Get()) b->onClick.Add({this, &UIFinishWindow::OnRestartButton});
  // Hiding does not undo the subscriptions above; they last until OnDestroy, so OnGameFinished can
  // still open the hidden window.
  Hide(false);
}

void UIFinishWindow::OnDestroy() {
  EventHandler::Unsubscribe(Events::OnMatchStarted, this, &UIFinishWindow::OnMatchStarted);
  EventHandler::Unsubscribe(Events::OnMatchEnded, this, &UIFinishWindow::OnMatchEnded);
  EventHandler::Unsubscribe(Events::OnGameFinished, this, &UIFinishWindow::OnGameFinished);
  if (Engine::Button* b = m_CloseButton.Get()) b->onClick.Remove({this, &UIFinishWindow::OnCloseButton});
  if (Engine::Button* b = m_NextButton.Get()) b->onClick.Remove({this, &UIFinishWindow::OnNextButton});
  if (Engine::Button* b = m_RestartButton.Get()) b->onClick.Remove({this, &UIFinishWindow::OnRestartButton});
}

int UIFinishWindow::RewardFor(Framework::GameFinish finishType) const {
  // Any finish type other than Win counts as a loss here: with the default amounts Win gives 200
  // and everything else 100.
  return finishType == Framework::GameFinish::Win ? m_WinCoinAmount : m_LoseCoinAmount;
}

void UIFinishWindow::OnGameFinished(Framework::GameFinish finishType) {
  m_FinishType = finishType;
  Show(false);
}

void UIFinishWindow::Show(bool silent) {
  UIBaseWindow::Show(silent);
  // Every game end (won or lost) asks for an interstitial; it shows only if one is ready.
  if (Monetization::MonetizationManager* monetization = Monetization::MonetizationManager::Instance())
    monetization->ShowInterstitial();

  if (Engine::Transform* placement = m_CoinAnimationPlacement.Get()) Toolkit::TransformExtensions::DestroyChildren(placement);
  const bool isWin = m_FinishType == Framework::GameFinish::Win;
  const int amount = RewardFor(m_FinishType);
  if (Engine::Text* title = m_TitleText.Get()) title->SetText(isWin ? "Win" : "Lose");

  if (!m_CoinAnimationPrefab) {
    Engine::Log::Error("UIFinishWindow '{}': m_CoinAnimationPrefab is not set; the reward of {} coins is not paid",
                       name(), amount);
    return;
  }
  Engine::SceneObject* copy = m_CoinAnimationPrefab->Instantiate(m_CoinAnimationPlacement.Get());
  UICoinAnimation* animation = copy ? copy->GetComponent<UICoinAnimation>() : nullptr;
  if (!animation) {
    Engine::Log::Error("UIFinishWindow '{}': the template '{}' has no UICoinAnimation on its root; the reward of {} "
                       "coins is not paid",
                       name(), m_CoinAnimationPrefab->resourcePath(), amount);
    if (copy) Engine::Destroy(copy);
    return;
  }
  animation->Animate(m_Coins.Get(), amount);
}

Engine::Button* UIFinishWindow::DefaultButton() const {
  Engine::Button* preferred = (m_FinishType == Framework::GameFinish::Win ? m_NextButton : m_RestartButton).Get();
  // A button the editor left hidden for this outcome is not pressed by Enter either.
  if (preferred && preferred->IsInteractable()) return preferred;
  return UIBaseWindow::DefaultButton();
}

void UIFinishWindow::OnCancel() {
  if (Engine::Button* close = m_CloseButton.Get(); close && close->IsInteractable()) close->Click();
}

void UIFinishWindow::OnClickClose() {
  Hide(false);
  Framework::FrameworkManager* driver = Framework::FrameworkManager::Instance();
  // Without a driver the window still closes, but no result is passed on.
  if (!driver) return;
  if (m_FinishType == Framework::GameFinish::Win) {
    driver->OnPlayerWin();
  } else {
    driver->StopAllCoroutines();
    driver->EndGame(false);
  }
}

void UIFinishWindow::OnCloseButton() {
  if (Monetization::MonetizationManager* monetization = Monetization::MonetizationManager::Instance())
    monetization->ShowInterstitial();
  OnClickClose();
}

void UIFinishWindow::OnRestartButton() {
  if (Framework::FrameworkManager* driver = Framework::FrameworkManager::Instance()) driver->Restart();
  Hide(false);
}

void UIFinishWindow::OnNextButton() {
  Framework::FrameworkManager* driver = Framework::FrameworkManager::Instance();
  // The win is reported before StartGame, so the floor is already counted as completed when the
  // next game starts.
  if (driver) driver->OnPlayerWin();
  Hide(false);
  if (driver) driver->StartGame();
}

}  // namespace Framework::UI
