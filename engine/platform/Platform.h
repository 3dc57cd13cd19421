#pragma once
// Which platform services are in use. Desktop implementations by default; the Android build and the
// tests install their own (Platform::InstallFakes()).
#include <filesystem>
#include <memory>

#include "engine/platform/AdMediation.h"
#include "engine/platform/AnalyticsLog.h"
#include "engine/platform/Attribution.h"
#include "engine/platform/FakeAdMediation.h"
#include "engine/platform/PlatformFakes.h"
#include "engine/platform/PlatformServices.h"

namespace Engine {

class Platform {
 public:
  Platform() = delete;

  static SystemInfo& systemInfo();
  static ReachabilityProvider& reachability();
  static UrlOpener& urlOpener();
  static ShareSheet& shareSheet();
  static AdMediation& adMediation();
  static Attribution& attribution();
  static RevenueBridge& revenueBridge();
  /// The desktop measurement log ("analytics.jsonl" in the data directory), made on first use; null
  /// while there is no data directory.
  static std::shared_ptr<AnalyticsLog> analyticsLog();

  // Shorthands.
  static NetworkReachability internetReachability() { return reachability().internetReachability(); }
  static bool OpenURL(const std::string& url) { return urlOpener().OpenURL(url); }
  static bool Share(const ShareContent& content, std::function<void(bool)> onDone = {}) {
    return shareSheet().Share(content, std::move(onDone));
  }

  /// Installs one service; null puts the desktop implementation back.
  static void Set(std::shared_ptr<SystemInfo> service);
  static void Set(std::shared_ptr<ReachabilityProvider> service);
  static void Set(std::shared_ptr<UrlOpener> service);
  static void Set(std::shared_ptr<ShareSheet> service);
  static void Set(std::shared_ptr<AdMediation> service);
  static void Set(std::shared_ptr<Attribution> service);
  static void Set(std::shared_ptr<RevenueBridge> service);

  /// The user's data directory (the app sets it at boot; the desktop share sheet and the analytics log
  /// write there). Changing it starts a new analytics log there.
  static const std::filesystem::path& dataDirectory();
  static void SetDataDirectory(std::filesystem::path dir);

  struct Fakes {
    std::shared_ptr<FakeSystemInfo> systemInfo;
    std::shared_ptr<FakeReachability> reachability;
    std::shared_ptr<FakeUrlOpener> urlOpener;
    std::shared_ptr<FakeShareSheet> shareSheet;
    std::shared_ptr<FakeAdMediation> adMediation;
    std::shared_ptr<FakeAttribution> attribution;
    std::shared_ptr<FakeRevenueBridge> revenueBridge;
  };
  /// Installs a fresh fake of every service and returns them.
  static Fakes InstallFakes();
  /// Desktop implementations and no data directory.
  static void Reset();
};

}  // namespace Engine
