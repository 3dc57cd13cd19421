#include "engine/platform/PlatformTypes.h"

#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/HouseAdCatalog.h"
#include "engine/platform/HouseAdView.h"
#include "engine/platform/PlatformNotice.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Engine {

void RegisterPlatformTypes() {
  TypeRegistry::RegisterStruct<HouseAd>("HouseAd")
      .Field("m_Picture", &HouseAd::m_Picture)
      .Field("m_Caption", &HouseAd::m_Caption)
      .Field("m_Tagline", &HouseAd::m_Tagline);
  TypeRegistry::Register<HouseAdCatalog>("Engine.HouseAdCatalog")
      .Field("m_ViewTemplate", &HouseAdCatalog::m_ViewTemplate)
      .Field("m_SkipAfterSeconds", &HouseAdCatalog::m_SkipAfterSeconds)
      .Field("m_RewardedSeconds", &HouseAdCatalog::m_RewardedSeconds)
      .Field("m_Ads", &HouseAdCatalog::m_Ads);
  TypeRegistry::Register<HouseAdView>("Engine.HouseAdView")
      .Field("m_Picture", &HouseAdView::m_Picture)
      .Field("m_Caption", &HouseAdView::m_Caption)
      .Field("m_Tagline", &HouseAdView::m_Tagline)
      .Field("m_Button", &HouseAdView::m_Button)
      .Field("m_ButtonLabel", &HouseAdView::m_ButtonLabel)
      .Field("m_Status", &HouseAdView::m_Status);
  TypeRegistry::Register<PlatformNotice>("Engine.PlatformNotice");
}

}  // namespace Engine
