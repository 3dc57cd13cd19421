#pragma once
// One house ad on screen: a full-screen canvas (authored as a template, see HouseAdCatalog) with the
// ad's picture and caption and one button. An interstitial's button reads "Skip in 3", "Skip in 2", …
// and can be pressed once the skip time has passed; a rewarded ad's button reads "Close" at once (closing
// early gives no reward) while its status counts down "Reward in 5" … and reads "Reward earned" when the
// ad was watched to the end. Times are unscaled, so a stopped game time does not hold an ad on screen.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {

class Button;
class Image;
class Text;
struct HouseAd;

class HouseAdView : public Component {
  ENGINE_TYPE(HouseAdView)
 public:
  enum class Kind { Interstitial, Rewarded };
  struct Play {
    Kind kind = Kind::Interstitial;
    /// Interstitials: seconds before the button skips. Rewarded: seconds to watch for the reward.
    float seconds = 3;
    /// Rewarded only, once, when `seconds` have been watched.
    std::function<void()> onWatchedToEnd;
    /// When the button closes the ad (the view is destroyed right after).
    std::function<void()> onClosed;
  };

  /// The house ad on screen, or null.
  static HouseAdView* Current();

  /// Fills the view with `ad` and starts its clock.
  void Show(const HouseAd& ad, Play play);
  /// Whether the button would close the ad now.
  bool CanClose() const;
  /// Presses the button: closes the ad when it can be closed. False when it cannot yet.
  bool Close();
  bool WatchedToEnd() const { return m_Rewarded; }
  Kind kind() const { return m_Play.kind; }

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  Ref<Image> m_Picture;
  Ref<Text> m_Caption;
  Ref<Text> m_Tagline;
  Ref<Button> m_Button;
  Ref<Text> m_ButtonLabel;
  /// "Ad" for interstitials; the reward countdown for rewarded ads.
  Ref<Text> m_Status;

 private:
  void OnButton();
  void Refresh();

  Play m_Play;
  float m_Elapsed = 0;
  int m_ShownSecond = -1;
  bool m_Rewarded = false;
  bool m_Closed = false;
  static inline Ref<HouseAdView> s_Current;
};

}  // namespace Engine
