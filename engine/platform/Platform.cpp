#include "engine/platform/Platform.h"

#include "engine/core/Log.h"
#include "engine/platform/DesktopMeasurement.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/HouseAdMediation.h"

namespace Engine {
namespace {

struct Services {
  std::shared_ptr<SystemInfo> systemInfo = std::make_shared<DesktopSystemInfo>();
  std::shared_ptr<ReachabilityProvider> reachability = std::make_shared<DesktopReachability>();
  std::shared_ptr<UrlOpener> urlOpener = std::make_shared<DesktopUrlOpener>();
  std::shared_ptr<ShareSheet> shareSheet = std::make_shared<DesktopShareSheet>();
  std::shared_ptr<AdMediation> adMediation = std::make_shared<HouseAdMediation>();
  std::shared_ptr<Attribution> attribution = std::make_shared<DesktopAttribution>();
  std::shared_ptr<RevenueBridge> revenueBridge = std::make_shared<DesktopRevenueBridge>();
  std::shared_ptr<AnalyticsLog> analyticsLog;
  std::filesystem::path dataDirectory;
};

// Built on the first call, so code running during static initialization can use the services too.
Services& S() {
  static Services s;
  return s;
}

}  // namespace

bool FakeUrlOpener::OpenURL(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    refused.push_back(url);
    Log::Error("OpenURL: refused '{}': only https addresses of plain printable text are opened", PrintableUrl(url));
    return false;
  }
  opened.push_back(url);
  return true;
}

bool FakeShareSheet::Share(const ShareContent& content, std::function<void(bool)> onDone) {
  shared.push_back(content);
  // One callback is held until Finish; otherwise it is called at once with the preset result.
  if (deferred) m_Pending = std::move(onDone);
  else if (onDone) onDone(result);
  return true;
}

void FakeShareSheet::Finish(bool sharedResult) {
  // Moved out and cleared before the call, so the callback can start another deferred share
  // without its new callback being wiped, and a second Finish does nothing.
  auto done = std::move(m_Pending);
  m_Pending = nullptr;
  if (done) done(sharedResult);
}

SystemInfo& Platform::systemInfo() { return *S().systemInfo; }
ReachabilityProvider& Platform::reachability() { return *S().reachability; }
UrlOpener& Platform::urlOpener() { return *S().urlOpener; }
ShareSheet& Platform::shareSheet() { return *S().shareSheet; }
AdMediation& Platform::adMediation() { return *S().adMediation; }
Attribution& Platform::attribution() { return *S().attribution; }
RevenueBridge& Platform::revenueBridge() { return *S().revenueBridge; }

std::shared_ptr<AnalyticsLog> Platform::analyticsLog() {
  Services& s = S();
  if (!s.analyticsLog && !s.dataDirectory.empty())
    s.analyticsLog = std::make_shared<AnalyticsLog>(AnalyticsLog::Options{s.dataDirectory / "analytics.jsonl"});
  return s.analyticsLog;
}

void Platform::Set(std::shared_ptr<SystemInfo> s) {
  S().systemInfo = s ? std::move(s) : std::make_shared<DesktopSystemInfo>();
}
void Platform::Set(std::shared_ptr<ReachabilityProvider> s) {
  S().reachability = s ? std::move(s) : std::make_shared<DesktopReachability>();
}
void Platform::Set(std::shared_ptr<UrlOpener> s) {
  S().urlOpener = s ? std::move(s) : std::make_shared<DesktopUrlOpener>();
}
void Platform::Set(std::shared_ptr<ShareSheet> s) {
  S().shareSheet = s ? std::move(s) : std::make_shared<DesktopShareSheet>();
}
void Platform::Set(std::shared_ptr<AdMediation> s) {
  S().adMediation = s ? std::move(s) : std::make_shared<HouseAdMediation>();
}
void Platform::Set(std::shared_ptr<Attribution> s) {
  S().attribution = s ? std::move(s) : std::make_shared<DesktopAttribution>();
}
void Platform::Set(std::shared_ptr<RevenueBridge> s) {
  S().revenueBridge = s ? std::move(s) : std::make_shared<DesktopRevenueBridge>();
}

const std::filesystem::path& Platform::dataDirectory() { return S().dataDirectory; }
void Platform::SetDataDirectory(std::filesystem::path dir) {
  if (dir != S().dataDirectory) S().analyticsLog.reset();
  S().dataDirectory = std::move(dir);
}

Platform::Fakes Platform::InstallFakes() {
  Fakes f{std::make_shared<FakeSystemInfo>(), std::make_shared<FakeReachability>(), std::make_shared<FakeUrlOpener>(),
          std::make_shared<FakeShareSheet>(), std::make_shared<FakeAdMediation>(), std::make_shared<FakeAttribution>(),
          std::make_shared<FakeRevenueBridge>()};
  Set(std::shared_ptr<SystemInfo>(f.systemInfo));
  Set(std::shared_ptr<ReachabilityProvider>(f.reachability));
  Set(std::shared_ptr<UrlOpener>(f.urlOpener));
  Set(std::shared_ptr<ShareSheet>(f.shareSheet));
  Set(std::shared_ptr<AdMediation>(f.adMediation));
  Set(std::shared_ptr<Attribution>(f.attribution));
  Set(std::shared_ptr<RevenueBridge>(f.revenueBridge));
  return f;
}

void Platform::Reset() { S() = Services{}; }

}  // namespace Engine
