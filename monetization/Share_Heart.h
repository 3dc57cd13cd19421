#pragma once
// The share-and-rate panel: a heart button that opens the game's page in the app store (for rating) and
// a share button that hands an invitation with the store link to the system's share feature, each with a
// made-up count beside it (drawn once per creation of the panel, never stored or sent).
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace Monetization {

class Share_Heart : public Engine::Component {
  ENGINE_TYPE(Share_Heart)
 public:
  /// The store's web host (the deployment's choice).
  static constexpr const char* kStoreHost = "play.google.com";
  /// The application's page in the store: https://<host>/store/apps/details?id=<application identifier>.
  static std::string StoreLink();

  /// Opens the store link with the system, then writes it to the log (the heart button's handler).
  void RateMarket();
  /// The share button's handler: starts the share flow unless one is under way.
  void ShareText();
  /// The share flow: hands subject and text (share_msg followed directly by the store link) to the
  /// system's share feature, then waits until the application has focus again.
  Engine::Coroutine ShareTextInAnroid();
  /// The application gained or lost focus (called when the engine's focus changes).
  void OnApplicationFocus(bool hasFocus) { isFocus = hasFocus; }
  bool IsProcessing() const { return isProcessing; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  std::string share_subject = "Invite";
  std::string share_msg;
  Engine::Ref<Engine::Button> heartButton;
  Engine::Ref<Engine::Button> shareButton;
  Engine::Ref<Engine::Text> heart_Count;
  Engine::Ref<Engine::Text> share_Count;

 private:
  bool isFocus = false;
  bool isProcessing = false;
  bool m_Bound = false;
  // The engine's focus as last seen, to report its changes.
  bool m_SeenFocus = true;
  uint32_t m_SeenFocusLosses = 0;
};

}  // namespace Monetization
