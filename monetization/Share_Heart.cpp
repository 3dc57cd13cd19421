#include "monetization/Share_Heart.h"

#include <random>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Monetization {

std::string Share_Heart::StoreLink() {
  return std::string("https://") + kStoreHost + "/store/apps/details?id=" + Engine::Application::identifier();
}

void Share_Heart::Start() {
  // The first focus report of a run comes as the panel starts.
  m_SeenFocus = isFocus = Engine::Application::isFocused();
  m_SeenFocusLosses = Engine::Application::focusLossCount();
  // The made-up counts come from their own generator, seeded from the game's seed: drawing them from
  // the game's random source would change every match that follows.
  std::mt19937 counts(Engine::Random::Seed() ^ 0x5eed4ea7u);
  if (Engine::Button* b = heartButton.Get()) b->onClick.Add({this, &Share_Heart::RateMarket});
  if (Engine::Text* t = heart_Count.Get()) t->SetText(std::to_string(std::uniform_int_distribution<int>(1000, 1999)(counts)));
  if (Engine::Button* b = shareButton.Get()) b->onClick.Add({this, &Share_Heart::ShareText});
  if (Engine::Text* t = share_Count.Get()) t->SetText(std::to_string(std::uniform_int_distribution<int>(500, 999)(counts)));
  m_Bound = true;
}

void Share_Heart::Update() {
  const bool focused = Engine::Application::isFocused();
  const uint32_t losses = Engine::Application::focusLossCount();
  if (focused == m_SeenFocus && losses == m_SeenFocusLosses) return;
  m_SeenFocus = focused;
  m_SeenFocusLosses = losses;
  OnApplicationFocus(focused);
}

void Share_Heart::OnDestroy() {
  if (!m_Bound) return;
  if (Engine::Button* b = heartButton.Get()) b->onClick.Remove({this, &Share_Heart::RateMarket});
  if (Engine::Button* b = shareButton.Get()) b->onClick.Remove({this, &Share_Heart::ShareText});
}

void Share_Heart::RateMarket() {
  const std::string link = StoreLink();
  Engine::Platform::OpenURL(link);
  Engine::Log::Info("{}", link);
}

void Share_Heart::ShareText() {
  if (isProcessing) return;
  StartCoroutine(ShareTextInAnroid());
}

Engine::Coroutine Share_Heart::ShareTextInAnroid() {
  isProcessing = true;
  // The system's share feature: the subject, and the message followed directly by the store link (the
  // desktop puts it on the clipboard, or in Share.txt without a display).
  Engine::Platform::Share({share_msg, share_subject, StoreLink()});
  // A phone's share sheet takes the focus only after this call returns: wait a frame before asking,
  // so a second press in the same frame still finds the share under way.
  co_await Engine::WaitForNextFrame();
  co_await Engine::WaitUntil([this] { return isFocus; });
  isProcessing = false;
}

}  // namespace Monetization
