#include "engine/platform/DesktopMeasurement.h"

#include <cctype>
#include <fstream>
#include <random>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace Engine {

const char* AppStoreTypeName(AppStoreType type) {
  switch (type) {
    case AppStoreType::GooglePlay: return "GooglePlay";
    case AppStoreType::AppStore: return "AppStore";
    case AppStoreType::Desktop: return "Desktop";
  }
  return "Desktop";
}

// ---- DesktopAttribution ----

std::string DesktopAttribution::NewInstallId() {
  // The system's entropy, never the game's seeded random source: installs must differ whatever the seed.
  std::random_device device;
  std::uniform_int_distribution<unsigned> byte(0, 255);
  unsigned char b[16];
  for (unsigned char& v : b) v = static_cast<unsigned char>(byte(device));
  b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);  // version 4
  b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);  // variant 1
  std::string out;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += fmt::format("{:02x}", b[i]);
  }
  return out;
}

namespace {

bool IsInstallId(const std::string& id) {
  if (id.size() != 36) return false;
  for (size_t i = 0; i < id.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? id[i] != '-' : !std::isxdigit(static_cast<unsigned char>(id[i]))) return false;
  }
  return true;
}

}  // namespace

bool DesktopAttribution::Initialize(const std::string& apiKey) {
  if (apiKey.empty()) {
    Log::Error("Attribution: the API key is empty; installs and events are not measured");
    return false;
  }
  m_ApiKey = apiKey;
  return true;
}

bool DesktopAttribution::LoadOrCreateIdentity(const std::filesystem::path& file) {
  {
    std::ifstream in(file);
    if (in) {
      std::stringstream text;
      text << in.rdbuf();
      const nlohmann::json stored = nlohmann::json::parse(text.str(), nullptr, false);
      if (stored.is_object() && stored.contains("install_id") && stored["install_id"].is_string() &&
          IsInstallId(stored["install_id"].get<std::string>())) {
        m_InstallId = stored["install_id"].get<std::string>();
        return false;
      }
      Log::Warning("Attribution: {} holds no install identity; a new one is made", file.string());
    }
  }
  m_InstallId = NewInstallId();
  // Written beside and renamed over, so a crash never leaves half an identity behind.
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  const std::filesystem::path temp = file.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << nlohmann::json{{"install_id", m_InstallId}}.dump() << "\n";
    if (!out) {
      Log::Error("Attribution: cannot store the install identity in {}", file.string());
      return true;
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) Log::Error("Attribution: cannot store the install identity in {}: {}", file.string(), ec.message());
  return true;
}

void DesktopAttribution::Connect() {
  if (m_Connected) return;
  if (m_ApiKey.empty()) {
    Log::Error("Attribution: Connect without an API key; nothing is measured");
    return;
  }
  if (!m_Log) m_Log = Platform::analyticsLog();
  std::filesystem::path identity = m_IdentityFile;
  if (identity.empty() && !Platform::dataDirectory().empty()) identity = Platform::dataDirectory() / "attribution.json";
  if (identity.empty() || !m_Log) {
    Log::Info("Attribution: no data directory; this run is not measured");
    return;
  }
  const bool firstStart = LoadOrCreateIdentity(identity);
  m_Connected = true;
  m_Log->SetInstallId(m_InstallId);
  if (firstStart) m_Log->Append("install", {{"store", AppStoreTypeName(m_Store)}});
  m_Log->Append("session_start", {{"store", AppStoreTypeName(m_Store)}, {"customer_user_id", m_CustomerUserId}});
  Log::Info("Attribution: connected, install {}", m_InstallId);
}

void DesktopAttribution::LogEvent(const std::string& name, const nlohmann::json& params) {
  if (!m_Connected || !m_Log) return;
  m_Log->Append(name, params);
}

// ---- DesktopRevenueBridge ----

bool DesktopRevenueBridge::Initialize(const std::string& appId, const std::string& appKey) {
  if (appId.empty() || appKey.empty()) {
    Log::Error("Revenue bridge: the application id or key is empty; ad revenue is not reported");
    return false;
  }
  m_AppId = appId;
  m_Initialized = true;
  return true;
}

void DesktopRevenueBridge::TrackAdRevenue(const AdRevenueRecord& record) {
  if (!m_Initialized) return;
  if (!m_Log) m_Log = Platform::analyticsLog();
  if (!m_Log) return;
  m_Log->Append("ad_revenue", {{"value", record.ad.revenue},
                               {"currency", record.ad.currency},
                               {"format", record.ad.adFormat},
                               {"network", record.ad.networkName},
                               {"unit", record.ad.adUnitIdentifier},
                               {"placement", record.ad.placement},
                               {"creative", record.ad.creativeIdentifier},
                               {"attribution_platform", record.attributionPlatform},
                               {"customer_user_id", record.customerUserId}});
}

}  // namespace Engine
