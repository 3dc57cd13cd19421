#pragma once
// Test doubles of the platform services: set what they report, read what they were asked to do.
// Platform::InstallFakes() puts a fresh set in place.
#include <string>
#include <vector>

#include "engine/platform/PlatformServices.h"

namespace Engine {

class FakeSystemInfo final : public SystemInfo {
 public:
  int memoryMB = 4096;
  std::string os = "TestOS 1.0";
  std::string language = "English";
  int systemMemorySize() const override { return memoryMB; }
  std::string operatingSystem() const override { return os; }
  std::string deviceLanguage() const override { return language; }
};

class FakeReachability final : public ReachabilityProvider {
 public:
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  NetworkReachability internetReachability() const override { return reachability; }
};

/// Records URLs; refuses the ones IsOpenableUrl refuses, as the real openers do.
class FakeUrlOpener final : public UrlOpener {
 public:
  std::vector<std::string> opened;
  std::vector<std::string> refused;
  bool OpenURL(const std::string& url) override;
};

/// Records shares and answers with `result` (at once, or later when `deferred`: call Finish()).
class FakeShareSheet final : public ShareSheet {
 public:
  std::vector<ShareContent> shared;
  bool result = true;
  bool deferred = false;
  bool Share(const ShareContent& content, std::function<void(bool shared)> onDone = {}) override;
  /// Answers the pending share (deferred mode).
  void Finish(bool sharedResult);

 private:
  std::function<void(bool)> m_Pending;
};

}  // namespace Engine
