#pragma once
// The desktop's house ads (data asset "HouseAds"): the game's own full-screen ads, each a picture from
// the game's assets with a caption, shown through one view template.
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Asset.h"

namespace Engine {

class Template;

struct HouseAd {
  /// Resource path of the picture (a PNG under Resources/).
  std::string m_Picture;
  std::string m_Caption;
  std::string m_Tagline;
};

class HouseAdCatalog : public DataAsset {
  ENGINE_TYPE(HouseAdCatalog)
 public:
  static constexpr const char* kResourcePath = "HouseAds";
  /// The full-screen view; its root carries a HouseAdView.
  std::shared_ptr<Template> m_ViewTemplate;
  /// How long an interstitial shows before it can be skipped [Units: s, unscaled] [Limit: >= 0].
  float m_SkipAfterSeconds = 3;
  /// How long a rewarded ad must be watched for its reward [Units: s, unscaled] [Limit: >= 0].
  float m_RewardedSeconds = 5;
  /// The ads, shown in turn.
  std::vector<HouseAd> m_Ads;
};

}  // namespace Engine
