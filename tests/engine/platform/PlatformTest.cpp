#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SharedTextFile.h"

namespace Engine::Testing {
namespace {

namespace fs = std::filesystem;

// Sets environment variables for one scope and puts the old values back.
class ScopedEnv {
 public:
  // A null value removes the variable. The old value has to be recorded before the change, because
  // afterwards it can no longer be read.
  void Set(const char* name, const char* value) {
    Remember(name);
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  // Restores newest first, which matters when one name was set twice: going from A to B to C saves
  // A, then B, so putting back B and then A ends at A.
  ~ScopedEnv() {
    for (auto it = m_Saved.rbegin(); it != m_Saved.rend(); ++it) {
      if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
      else unsetenv(it->first.c_str());
    }
  }

 private:
  void Remember(const char* name) {
    // getenv points into the environment itself, which a later setenv may change, so the text is
    // copied into a string.
    const char* v = std::getenv(name);
    m_Saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
  }
  // One entry per Set call, repeats included. nullopt means the variable did not exist, which is
  // not the same as existing with empty text.
  std::vector<std::pair<std::string, std::optional<std::string>>> m_Saved;
};

// A fresh directory that is deleted with its contents at scope end. The process id separates test
// runs going on side by side, the counter separates directories made within one process.
class TempDir {
 public:
  TempDir() : path(fs::temp_directory_path() / ("lift-platform-" + std::to_string(::getpid()) + "-" + std::to_string(++s_Count))) {
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
  fs::path path;

 private:
  static inline int s_Count = 0;
};

// A file that cannot be opened reads as an empty string, so comparing with expected text fails for
// a missing file too.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(PlatformTest, LanguageFromLocale) {
  struct Case {
    const char* locale;
    const char* language;
  };
  // Encoding and @modifier do not matter, nor does letter case (EN_gb). The region decides for
  // Chinese: TW and HK give Traditional, CN or no region Simplified.
  for (Case c : {Case{"en_US.UTF-8", "English"}, Case{"ru_RU.UTF-8", "Russian"}, Case{"de", "German"},
                 Case{"pt_BR", "Portuguese"}, Case{"uk_UA.utf8@euro", "Ukrainian"}, Case{"zh_CN.UTF-8", "ChineseSimplified"},
                 Case{"zh_TW.UTF-8", "ChineseTraditional"}, Case{"zh_HK", "ChineseTraditional"}, Case{"zh", "ChineseSimplified"},
                 Case{"nb_NO", "Norwegian"}, Case{"sr_RS@latin", "SerboCroatian"}, Case{"EN_gb", "English"},
                 Case{"C", "Unknown"}, Case{"C.UTF-8", "Unknown"}, Case{"POSIX", "Unknown"}, Case{"", "Unknown"},
                 Case{"xx_YY", "Unknown"}})
    EXPECT_EQ(LanguageFromLocale(c.locale), c.language) << c.locale;
}

// LC_ALL beats LC_MESSAGES, which beats LANG. The same info object answers throughout, so it must
// read the environment on each call instead of keeping its first answer.
TEST(PlatformTest, DesktopLanguageFollowsThePosixPrecedence) {
  ScopedEnv env;
  env.Set("LC_ALL", nullptr);
  env.Set("LC_MESSAGES", nullptr);
  env.Set("LANG", "fr_FR.UTF-8");
  DesktopSystemInfo info;
  EXPECT_EQ(info.deviceLanguage(), "French");
  env.Set("LC_MESSAGES", "ja_JP.UTF-8");
  EXPECT_EQ(info.deviceLanguage(), "Japanese");
  env.Set("LC_ALL", "ru_RU.UTF-8");
  EXPECT_EQ(info.deviceLanguage(), "Russian");
  env.Set("LC_ALL", "");  // empty counts as unset
  EXPECT_EQ(info.deviceLanguage(), "Japanese");
  env.Set("LC_MESSAGES", nullptr);
  env.Set("LANG", nullptr);
  EXPECT_EQ(info.deviceLanguage(), "Unknown");
}

TEST(PlatformTest, MemoryAndOperatingSystem) {
  // Kilobytes are divided by 1024 and the fraction dropped: 16302364 / 1024 is about 15920.3. A
  // missing or non-numeric entry gives 0.
  EXPECT_EQ(MemTotalMegabytes("MemTotal:       16302364 kB\nMemFree:  1 kB\n"), 15920);
  EXPECT_EQ(MemTotalMegabytes("MemFree: 5 kB\nMemTotal:\t2097152 kB"), 2048);
  EXPECT_EQ(MemTotalMegabytes("MemFree: 5 kB\n"), 0);
  EXPECT_EQ(MemTotalMegabytes("MemTotal: lots"), 0);
  DesktopSystemInfo info;
  EXPECT_GT(info.systemMemorySize(), 64);  // this machine's real figure
  EXPECT_EQ(info.operatingSystem().rfind("Linux ", 0), 0u) << info.operatingSystem();
}

TEST(PlatformTest, OnlyPlainHttpsUrlsAreOpenable) {
  for (const char* ok : {"https://play.google.com/store/apps/details?id=io.liftgame.lift", "https://example.com",
                         "HTTPS://Example.com:8080/x", "https://lift-game.example/privacy#top",
                         "https://example.com/a?b=1&c=2", "https://example.com/caf%C3%A9"})
    EXPECT_TRUE(IsOpenableUrl(ok)) << ok;
  EXPECT_TRUE(IsOpenableUrl("https://example.com/" + std::string(kMaxOpenableUrlBytes - 20, 'a')));

  struct Case {
    const char* why;
    std::string url;
  };
  const std::vector<Case> hostile = {
      {"empty", ""},
      {"no scheme", "play.google.com/store"},
      {"plain http", "http://play.google.com/store/apps/details?id=io.liftgame.lift"},
      {"file", "file:///etc/passwd"},
      {"javascript", "javascript:alert(1)"},
      {"data", "data:text/html,<script>alert(1)</script>"},
      {"mailto", "mailto:someone@example.com"},
      {"ftp", "ftp://example.com/x"},
      {"custom scheme", "market://details?id=io.liftgame.lift"},
      {"scheme without slashes", "https:play.google.com"},
      {"no host", "https:///path"},
      {"port only", "https://:443/"},
      {"user part", "https://play.google.com@evil.example/store"},
      {"command substitution", "https://example.com/$(touch /tmp/x)"},
      {"backticks", "https://example.com/`id`"},
      {"semicolon", "https://example.com/;rm -rf ~"},
      {"pipe", "https://example.com/|sh"},
      {"redirect", "https://example.com/>out"},
      {"quotes", "https://example.com/\"'"},
      {"backslash", "https://example.com\\@evil.example"},
      {"space", "https://exa mple.com"},
      {"leading dash", "-https://example.com"},
      {"newline", "https://example.com/\nrm -rf ~"},
      {"tab", "https://example.com/\tx"},
      {"carriage return", "https://example.com/\rx"},
      {"nul", std::string("https://example.com/\0x", 21)},
      {"delete", "https://example.com/\x7f"},
      {"escape", "https://example.com/\x1b[2J"},
      {"encoded newline", "https://example.com/%0a"},
      {"encoded nul", "https://example.com/%00"},
      {"broken escape", "https://example.com/%zz"},
      {"cut escape", "https://example.com/%4"},
      {"cyrillic a in the host", "https://pl\xd0\xb0y.google.com/store"},
      {"greek omicron in the host", "https://g\xce\xbfogle.com/"},
      {"fullwidth dot", "https://play\xef\xbc\x8egoogle.com/"},
      {"punycode host", "https://xn--pl-9lc.google.com/store"},
      {"punycode label in caps", "https://play.XN--ggle-55da.com/"},
      {"label with underscore", "https://play_google.com/"},
      {"label starting with a dash", "https://-play.google.com/"},
      {"empty label", "https://play..google.com/"},
      {"trailing dot", "https://play.google.com./"},
      {"bad port", "https://play.google.com:44x/"},
      {"overlong", "https://example.com/" + std::string(kMaxOpenableUrlBytes, 'a')},
  };
  for (const Case& c : hostile) EXPECT_FALSE(IsOpenableUrl(c.url)) << c.why << ": " << PrintableUrl(c.url);
}

TEST(PlatformTest, RefusedUrlsAreLoggedInPrintableForm) {
  EXPECT_EQ(PrintableUrl("https://a\n\x1b\\b"), "https://a\\x0a\\x1b\\x5cb");
  EXPECT_EQ(PrintableUrl(std::string(300, 'a')), std::string(200, 'a') + "...");
  LogCapture log;
  FakeUrlOpener opener;
  EXPECT_FALSE(opener.OpenURL("https://example.com/\nFAKE LOG LINE"));
  ASSERT_TRUE(log.Contains(LogLevel::Error, "refused"));
  EXPECT_FALSE(log.Contains(LogLevel::Error, "\nFAKE")) << "a URL cannot write a line of its own into the log";
}

TEST(PlatformTest, DesktopUrlOpenerPassesTheUrlAsOneArgumentWithoutAShell) {
  TempDir dir;
  const fs::path out = dir.path / "args.txt";
  const fs::path script = dir.path / "fake-open";
  std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << "'\n";
  fs::permissions(script, fs::perms::owner_all);
  DesktopUrlOpener opener({script.string(), /*requireDisplay=*/false});

  // What a shell would split or run ("&id", "#") must reach the program as part of one argument.
  const std::string url = "https://example.com/a?b=1&c=2&id#x&id";
  ASSERT_TRUE(opener.OpenURL(url));
  EXPECT_EQ(opener.WaitForChildren(), 1);
  EXPECT_EQ(ReadAll(out), "1\n" + url + "\n");

  LogCapture log;
  fs::remove(out);
  EXPECT_FALSE(opener.OpenURL("file:///etc/passwd"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "refused"));
  EXPECT_EQ(opener.WaitForChildren(), 0);
  EXPECT_FALSE(fs::exists(out));

  DesktopUrlOpener missing({(dir.path / "no-such-program").string(), false});
  EXPECT_FALSE(missing.OpenURL("https://example.com"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot start"));
}

TEST(PlatformTest, DesktopUrlOpenerNeedsADisplay) {
  ScopedEnv env;
  env.Set("DISPLAY", nullptr);
  env.Set("WAYLAND_DISPLAY", nullptr);
  TempDir dir;
  // The program exists and the URL is valid, which leaves the missing display as the reason for
  // the failure.
  DesktopUrlOpener opener({"/bin/true", /*requireDisplay=*/true});
  LogCapture log;
  EXPECT_FALSE(opener.OpenURL("https://example.com"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "no display"));
  EXPECT_EQ(opener.WaitForChildren(), 0);
}

TEST(PlatformTest, SharedTextLosesItsControlCharacters) {
  struct Case {
    const char* what;
    std::string in, out;
  };
  const Case cases[] = {
      {"plain text and other scripts stay", "Floor 7 \xC3\xB1 \xE6\x97\xA5 \xF0\x9F\x98\x80", "Floor 7 \xC3\xB1 \xE6\x97\xA5 \xF0\x9F\x98\x80"},
      {"right-to-left override", "evil\xE2\x80\xAEtxt.exe", "eviltxt.exe"},
      {"isolates and marks", "a\xE2\x81\xA6" "b\xE2\x81\xA9" "c\xE2\x80\x8F" "d", "abcd"},
      {"line separator", "one\xE2\x80\xA8two", "one two"},
      {"raw newlines and tabs", "line one\n\nline\ttwo\r\n", "line one line two "},
      {"C0, DEL and C1 controls", std::string("a\x01\x1b[31mb\x7f", 9) + "\xC2\x85" + "c", "a[31mbc"},
      {"bytes that are not UTF-8", "ok\xFF\xC0\xAF!", "ok\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(StripControlCharacters(c.in), c.out);
  }
}

TEST(PlatformTest, DesktopShareReplacesALinkInsteadOfWritingThroughIt) {
  TempDir dir;
  std::filesystem::create_directories(dir.path / "lift");
  const auto target = dir.path / "target.txt";
  { std::ofstream(target) << "precious"; }
  std::filesystem::create_symlink(target, dir.path / "lift" / "Share.txt");
  DesktopShareSheet sheet(dir.path / "lift");
  ASSERT_TRUE(sheet.Share({"Reached floor 9\n\xE2\x80\xAE" "fake", "Lift"}));
  EXPECT_EQ(ReadAll(target), "precious") << "the link's target is untouched";
  EXPECT_FALSE(std::filesystem::is_symlink(dir.path / "lift" / "Share.txt"));
  EXPECT_EQ(ReadAll(dir.path / "lift" / "Share.txt"), "Lift\nReached floor 9 fake\n");
  // No temporary file is left beside it.
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path / "lift")) ++files;
  EXPECT_EQ(files, 1);
}

TEST(PlatformTest, DesktopShareWritesTheTextToTheDataDirectory) {
  TempDir dir;
  Platform::Reset();
  Platform::SetDataDirectory(dir.path / "lift");
  DesktopShareSheet sheet;
  int done = 0;
  LogCapture log;
  ASSERT_TRUE(sheet.Share({"I reached floor 7!", "Lift", "https://example.com/lift"}, [&](bool ok) { done += ok; }));
  EXPECT_EQ(done, 1);
  EXPECT_EQ(sheet.lastFile(), dir.path / "lift" / "Share.txt");
  // The title goes first although the text is the first field. Fields left out add no blank line,
  // as the second share shows.
  EXPECT_EQ(ReadAll(sheet.lastFile()), "Lift\nI reached floor 7!\nhttps://example.com/lift\n");
  ASSERT_TRUE(sheet.Share({"Second"}));
  EXPECT_EQ(ReadAll(sheet.lastFile()), "Second\n");  // replaces the previous share

  Platform::SetDataDirectory({});
  // This callback counts either result, so a count still at 1 proves that a failed share does not
  // call it.
  EXPECT_FALSE(DesktopShareSheet().Share({"nowhere"}, [&](bool) { ++done; }));
  EXPECT_EQ(done, 1);
  Platform::Reset();
}

TEST(PlatformTest, RegistryServesFakesAndGoesBackToTheDesktop) {
  auto fakes = Platform::InstallFakes();
  fakes.systemInfo->language = "Russian";
  fakes.systemInfo->memoryMB = 1024;
  fakes.reachability->reachability = NetworkReachability::NotReachable;
  EXPECT_EQ(Platform::systemInfo().deviceLanguage(), "Russian");
  EXPECT_EQ(Platform::systemInfo().systemMemorySize(), 1024);
  EXPECT_EQ(Platform::internetReachability(), NetworkReachability::NotReachable);
  fakes.reachability->reachability = NetworkReachability::ReachableViaCarrierDataNetwork;
  EXPECT_EQ(Platform::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);

  EXPECT_TRUE(Platform::OpenURL("https://example.com/store"));
  {
    LogCapture log;
    EXPECT_FALSE(Platform::OpenURL("javascript:alert(1)"));
  }
  EXPECT_EQ(fakes.urlOpener->opened, std::vector<std::string>{"https://example.com/store"});
  EXPECT_EQ(fakes.urlOpener->refused.size(), 1u);

  // A deferred share leaves the callback waiting until Finish. An empty optional differs from one
  // holding false, so the two checks tell "not answered yet" from "answered no".
  fakes.shareSheet->deferred = true;
  std::optional<bool> result;
  Platform::Share({"hello"}, [&](bool ok) { result = ok; });
  EXPECT_FALSE(result);
  fakes.shareSheet->Finish(false);
  EXPECT_EQ(result, false);
  ASSERT_EQ(fakes.shareSheet->shared.size(), 1u);
  EXPECT_EQ(fakes.shareSheet->shared[0].text, "hello");

  Platform::Reset();
  // The pointer form of dynamic_cast gives null for another type, so a fake left in place would
  // fail here.
  EXPECT_TRUE(dynamic_cast<DesktopSystemInfo*>(&Platform::systemInfo()));
  EXPECT_TRUE(dynamic_cast<DesktopUrlOpener*>(&Platform::urlOpener()));
  EXPECT_TRUE(dynamic_cast<DesktopShareSheet*>(&Platform::shareSheet()));
  const NetworkReachability r = Platform::internetReachability();  // whatever this machine has
  EXPECT_NE(r, NetworkReachability::ReachableViaCarrierDataNetwork);
}

}  // namespace
}  // namespace Engine::Testing
