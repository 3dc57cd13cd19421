#include "engine/platform/HouseAdView.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/HouseAdCatalog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Engine {

HouseAdView* HouseAdView::Current() { return s_Current.Get(); }

void HouseAdView::Awake() {
  if (Button* b = m_Button.Get()) b->onClick.Add({this, &HouseAdView::OnButton});
  else Log::Error("HouseAdView '{}': m_Button is not set; the ad cannot be closed", name());
}

void HouseAdView::OnDestroy() {
  if (Button* b = m_Button.Get()) b->onClick.Remove({this, &HouseAdView::OnButton});
  if (s_Current.Get() == this) s_Current = nullptr;
  // Taken off screen by something else (its scene went away): the ad still ends as closed, or its
  // provider would wait for it for ever.
  if (!m_Closed) {
    m_Closed = true;
    if (auto closed = std::move(m_Play.onClosed)) closed();
  }
}

void HouseAdView::Show(const HouseAd& ad, Play play) {
  m_Play = std::move(play);
  if (m_Play.seconds < 0 || !std::isfinite(m_Play.seconds)) m_Play.seconds = 0;
  m_Elapsed = 0;
  m_ShownSecond = -1;
  m_Rewarded = false;
  s_Current = this;
  if (Image* picture = m_Picture.Get()) picture->SetSprite(ad.m_Picture);
  if (Text* caption = m_Caption.Get()) caption->SetText(ad.m_Caption);
  if (Text* tagline = m_Tagline.Get()) tagline->SetText(ad.m_Tagline);
  Refresh();
}

bool HouseAdView::CanClose() const {
  return !m_Closed && (m_Play.kind == Kind::Rewarded || m_Elapsed >= m_Play.seconds);
}

bool HouseAdView::Close() {
  if (!CanClose()) return false;
  m_Closed = true;
  if (s_Current.Get() == this) s_Current = nullptr;
  auto closed = std::move(m_Play.onClosed);
  m_Play.onClosed = nullptr;
  Destroy(gameObject());
  if (closed) closed();
  return true;
}

void HouseAdView::OnButton() { Close(); }

void HouseAdView::Update() {
  if (m_Closed) return;
  m_Elapsed += Time::unscaledDeltaTime();
  if (m_Play.kind == Kind::Rewarded && !m_Rewarded && m_Elapsed >= m_Play.seconds) {
    m_Rewarded = true;
    if (m_Play.onWatchedToEnd) m_Play.onWatchedToEnd();
  }
  Refresh();
}

void HouseAdView::Refresh() {
  // Whole seconds left, rounded up: "Skip in 3" for the whole first second of a three-second wait.
  const int left = static_cast<int>(std::ceil(std::max(0.0f, m_Play.seconds - m_Elapsed)));
  if (left == m_ShownSecond) return;
  m_ShownSecond = left;
  Text* label = m_ButtonLabel.Get();
  Text* status = m_Status.Get();
  if (m_Play.kind == Kind::Interstitial) {
    if (Button* b = m_Button.Get()) b->SetInteractable(left == 0);
    if (label) label->SetText(left > 0 ? "Skip in " + std::to_string(left) : std::string("Skip"));
    if (status) status->SetText("Ad");
  } else {
    if (Button* b = m_Button.Get()) b->SetInteractable(true);
    if (label) label->SetText("Close");
    if (status) status->SetText(left > 0 ? "Reward in " + std::to_string(left) : std::string("Reward earned"));
  }
}

}  // namespace Engine
