#pragma once
// The connectivity popup: opens when an ad was asked for without a network connection
// (MonetizationManager::OnLostConnection), stops the game's time while it is open, and closes itself in
// the first frame the device reports a connection again. It has no close control of its own.
#include "engine/core/Component.h"

namespace Monetization {

class NoConnectionPopup : public Engine::Component {
  ENGINE_TYPE(NoConnectionPopup)
 public:
  bool IsOpened() const { return m_IsOpened; }
  /// Opens the popup and sets the time scale to 0.
  void Show();
  /// Closes the popup and sets the time scale to 1.
  void Hide();

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void OnLostConnection();
  bool m_IsOpened = false;
  bool m_Listening = false;
};

}  // namespace Monetization
