#pragma once
// The desktop's measurement services, both writing to one analytics log in the data folder:
//   DesktopAttribution    a random install identity made on the first start and kept in
//                         "attribution.json"; "install" (first start only), "session_start" and the
//                         game's events as lines of the log
//   DesktopRevenueBridge  one "ad_revenue" line per paid impression: value, currency, network, unit,
//                         placement, attribution platform and customer id
#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/AnalyticsLog.h"
#include "engine/platform/Attribution.h"

namespace Engine {

class DesktopAttribution final : public Attribution {
 public:
  static constexpr const char* kPlatformName = "LiftDesktopAttribution";
  /// `log` null: the Platform's analytics log at Connect; `identityFile` empty: "attribution.json" in
  /// the Platform's data directory at Connect.
  explicit DesktopAttribution(std::shared_ptr<AnalyticsLog> log = {}, std::filesystem::path identityFile = {})
      : m_Log(std::move(log)), m_IdentityFile(std::move(identityFile)) {}

  std::string PlatformName() const override { return kPlatformName; }
  bool Initialize(const std::string& apiKey) override;
  void SetAppStoreType(AppStoreType type) override { m_Store = type; }
  void SetCustomerUserId(const std::string& id) override { m_CustomerUserId = id; }
  std::string CustomerUserId() const override { return m_CustomerUserId; }
  std::string InstallId() const override { return m_InstallId; }
  void Connect() override;
  bool IsConnected() const override { return m_Connected; }
  void LogEvent(const std::string& name, const nlohmann::json& params = nlohmann::json::object()) override;

  /// A new random identity: 32 hexadecimal digits in the 8-4-4-4-12 form of a version 4 UUID.
  static std::string NewInstallId();

 private:
  /// Reads the stored identity, or makes and stores one; true when it was made now (first start).
  bool LoadOrCreateIdentity(const std::filesystem::path& file);

  std::shared_ptr<AnalyticsLog> m_Log;
  std::filesystem::path m_IdentityFile;
  std::string m_ApiKey, m_CustomerUserId, m_InstallId;
  AppStoreType m_Store = AppStoreType::Desktop;
  bool m_Connected = false;
};

class DesktopRevenueBridge final : public RevenueBridge {
 public:
  /// `log` null: the Platform's analytics log at the first record.
  explicit DesktopRevenueBridge(std::shared_ptr<AnalyticsLog> log = {}) : m_Log(std::move(log)) {}
  bool Initialize(const std::string& appId, const std::string& appKey) override;
  bool IsInitialized() const override { return m_Initialized; }
  void TrackAdRevenue(const AdRevenueRecord& record) override;

 private:
  std::shared_ptr<AnalyticsLog> m_Log;
  std::string m_AppId;
  bool m_Initialized = false;
};

}  // namespace Engine
