#pragma once
// Install attribution and the ad network's revenue bridge: the measurement services the monetization
// manager starts with the game. The desktop build writes both to the analytics log in the data folder
// (DesktopAttribution, DesktopRevenueBridge); the phone build puts the networks' SDKs behind them.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/AdMediation.h"

namespace Engine {

enum class AppStoreType { GooglePlay, AppStore, Desktop };
const char* AppStoreTypeName(AppStoreType type);

class Attribution {
 public:
  virtual ~Attribution() = default;
  /// The service's own name, as revenue records name their attribution platform.
  virtual std::string PlatformName() const = 0;
  /// Takes the service's API key (the SDK's "get instance"); false when the key is refused.
  virtual bool Initialize(const std::string& apiKey) = 0;
  virtual void SetAppStoreType(AppStoreType type) = 0;
  virtual void SetCustomerUserId(const std::string& id) = 0;
  virtual std::string CustomerUserId() const = 0;
  /// The identity the service gave this install (empty until connected).
  virtual std::string InstallId() const = 0;
  /// Starts measuring: the install is recognised (or recorded, on its first start) and the session begins.
  virtual void Connect() = 0;
  virtual bool IsConnected() const = 0;
  /// An in-app event with its parameters (an object); dropped before Connect.
  virtual void LogEvent(const std::string& name, const nlohmann::json& params = nlohmann::json::object()) = 0;
};

/// One paid impression as the revenue bridge takes it.
struct AdRevenueRecord {
  std::string attributionPlatform;
  std::string customerUserId;
  AdInfo ad;
};

class RevenueBridge {
 public:
  virtual ~RevenueBridge() = default;
  /// False when the ids are refused (empty).
  virtual bool Initialize(const std::string& appId, const std::string& appKey) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void TrackAdRevenue(const AdRevenueRecord& record) = 0;
};

}  // namespace Engine
