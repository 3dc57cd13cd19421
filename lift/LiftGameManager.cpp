/*
 * Listens for OnMatchEnded between Awake and OnDestroy and advances the stored floor on a win.
 */
#include "lift/LiftGameManager.h"

#include "lift/LiftGameData.h"
#include "toolkit/EventHandler.h"

namespace Framework::Lift {

void LiftGameManager::Awake() {
  Singleton::Awake();
  Toolkit::EventHandler::Subscribe(Toolkit::Events::OnMatchEnded, this, &LiftGameManager::OnMatchEnded);
}

void LiftGameManager::OnDestroy() {
  Toolkit::EventHandler::Unsubscribe(Toolkit::Events::OnMatchEnded, this, &LiftGameManager::OnMatchEnded);
  Singleton::OnDestroy();
}

void LiftGameManager::OnMatchEnded(Framework::GameMatch::GameMatchResult result) {
  // The floor is read again for each result: at floor 4 a win stores 5, while a loss leaves 4.
  if (result.IsWin) LiftGameData::SetSavedFloor(LiftGameData::SavedFloor() + 1);
}

}  // namespace Framework::Lift
