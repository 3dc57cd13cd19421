#pragma once
// Which platform services are in use. Desktop implementations by default; the Android build and the
// tests install their own (Platform::InstallFakes()).
#include <filesystem>
#include <memory>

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

  /// The user's data directory (the app sets it at boot; the desktop share sheet writes there).
  static const std::filesystem::path& dataDirectory();
  static void SetDataDirectory(std::filesystem::path dir);

  struct Fakes {
    std::shared_ptr<FakeSystemInfo> systemInfo;
    std::shared_ptr<FakeReachability> reachability;
    std::shared_ptr<FakeUrlOpener> urlOpener;
    std::shared_ptr<FakeShareSheet> shareSheet;
  };
  /// Installs a fresh fake of every service and returns them.
  static Fakes InstallFakes();
  /// Desktop implementations and no data directory.
  static void Reset();
};

}  // namespace Engine
