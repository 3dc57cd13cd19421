#include "monetization/KeysTemplate.h"

#include <utility>

#include "engine/core/Log.h"

namespace Monetization {

int KeysTemplate::ReportEmptyKeys() const {
  const std::pair<const char*, const std::string*> read[] = {
      {"RevenueBridgeAppKey", &RevenueBridgeAppKey},
      {"RevenueBridgeAppId_android", &RevenueBridgeAppId_android},
      {"MediationSdkKey", &MediationSdkKey},
      {"MediationInterstitialUnitId_android", &MediationInterstitialUnitId_android},
      {"MediationRewardedUnitId_android", &MediationRewardedUnitId_android},
      {"AttributionApiKey", &AttributionApiKey},
  };
  int empty = 0;
  for (const auto& [field, value] : read) {
    if (!value->empty()) continue;
    ++empty;
    Engine::Log::Error("Resources/{}.json: /{} is empty; the service that needs it is not started",
                       resourcePath().empty() ? kResourcePath : resourcePath(), field);
  }
  return empty;
}

}  // namespace Monetization
