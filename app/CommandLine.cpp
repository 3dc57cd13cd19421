#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "engine/platform/PlatformServices.h"
#include "engine/platform/SystemLanguage.h"

namespace Lift {
namespace {

// "nan" and "inf" pass CLI11's range checks (every comparison with NaN is false).
const CLI::Validator kFinite(
    [](std::string& text) {
      char* end = nullptr;
      const double v = std::strtod(text.c_str(), &end);
      return std::isfinite(v) ? std::string() : "must be a finite number, not " + text;
    },
    "FINITE");

}  // namespace

uint32_t SeedFromEntropy() {
  uint32_t seed = 0;
  try {
    std::random_device device;
    seed = device();
  } catch (const std::exception&) {
    // No entropy device: the clock alone decides.
  }
  const auto ticks = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  seed ^= static_cast<uint32_t>(ticks) ^ static_cast<uint32_t>(ticks >> 32);
  return seed;
}

std::string LanguageOptionName(const std::string& value) {
  const Engine::SystemLanguage named = Engine::SystemLanguageFromName(value);
  if (named != Engine::SystemLanguage::Unknown) return Engine::SystemLanguageName(named);
  const std::string fromLocale = Engine::LanguageFromLocale(value);
  return fromLocale == "Unknown" ? std::string() : fromLocale;
}

std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& out) {
  out.raw.assign(argv + 1, argv + argc);
  // CLI11 reads "-batchmode" as a bundle of short flags: give the engine-style switches two dashes.
  std::vector<std::string> args;
  for (int i = argc - 1; i >= 1; --i) {
    std::string a = argv[i];
    if (a == "-batchmode" || a == "-nographics") a = "-" + a;
    args.push_back(a);
  }

  CLI::App app{"Lift: repair the machines, catch the elevator.", "lift"};
  app.add_flag("--batchmode", out.batchMode, "Run without a window (also -batchmode)");
  app.add_flag("--nographics", out.noGraphics, "Run without graphics (also -nographics)");
  CLI::Option* seedOption = app.add_option(
      "--seed", out.seed, "Seed of the game's random source (same seed, same match; without it one is drawn and logged)");
  app.add_option("--frames", out.frames, "Stop after this many frames")->check(CLI::PositiveNumber);
  app.add_option("--seconds", out.seconds, "Stop after this many seconds of game time")
      ->check(kFinite & CLI::PositiveNumber);
  app.add_option("--data-dir", out.dataDir, "Folder of the stored settings (default: $XDG_DATA_HOME/lift)");
  app.add_option("--assets", out.assetsDir, "Folder of the game's assets");
  app.add_flag("--autoplay", out.autoplay, "Play by itself: press the menu's buttons and drive the player");
  app.add_option("--floors", out.floors, "With --autoplay: how many floors to play")->check(CLI::PositiveNumber);
  app.add_option("--report", out.reportFile, "With --autoplay: write a JSON summary of every floor here");
  app.add_option("--autopilot-skill", out.autopilotSkill, "Chance of a well-timed mini-game press (0..1)")
      ->check(kFinite & CLI::Range(0.0, 1.0));
  app.add_flag("--autopilot-qte-key", out.autopilotQteKey,
               "With --autoplay: play the mini-games with the QTE key (Space/E) instead of the on-screen button");
  app.add_flag("--autopilot-switch-camera", out.autopilotSwitchCamera,
               "With --autoplay: press SwitchCamera (V) once the first machine is done; --screenshot is then "
               "taken a second after the switch");
  bool scripted = false;
  app.add_flag("--scripted-session", scripted, "Both --autopilot-qte-key and --autopilot-switch-camera");
  app.add_option("--screenshot", out.screenshotFile, "Write the last rendered frame to this PNG file");
  std::string windowSize;
  app.add_option("--window-size", windowSize, "Client size of the window, WIDTHxHEIGHT (default 1280x720)")
      ->check([](const std::string& text) {
        int w = 0, h = 0;
        char x = 0;
        return std::sscanf(text.c_str(), "%d%c%d", &w, &x, &h) == 3 && (x == 'x' || x == 'X') && w >= 320 && h >= 240 &&
                       w <= 16384 && h <= 16384
                   ? std::string()
                   : std::string("expected WIDTHxHEIGHT, each 320..16384 and 240..16384");
      });
  app.add_flag("--gles", out.gles, "Draw on an OpenGL ES 3.0 context (the phone's API) instead of OpenGL 3.3");
  app.add_flag("--fixed-step", out.fixedStep,
               "In a window too, every frame advances the game by the fixed step (pictures that match run to run)");
  app.add_flag("--frame-stats", out.frameStats, "Print the time spent in each part of the frame");
  app.add_flag("--offline", out.offline, "Report no network connection (tries the game's offline path)");
  app.add_option("--ad-failure-rate", out.adFailureRate, "Chance that a house ad fails to load (0..1; for testing)")
      ->check(CLI::Range(0.0, 1.0));
  app.add_option("--language", out.language,
                 "The device language the game is told: a name (Russian) or a locale (ru, pt_BR); default: the locale's")
      ->check([](const std::string& value) {
        return LanguageOptionName(value).empty() ? "unknown language '" + value + "'" : std::string();
      });
  try {
    app.parse(args);
  } catch (const CLI::ParseError& e) {
    int code = app.exit(e);
    return code == 0 ? 0 : 2;
  }
  if (!out.language.empty()) out.language = LanguageOptionName(out.language);
  out.seedGiven = seedOption->count() > 0;
  if (!out.seedGiven) out.seed = SeedFromEntropy();
  if (!windowSize.empty()) {
    char x = 0;
    std::sscanf(windowSize.c_str(), "%d%c%d", &out.windowWidth, &x, &out.windowHeight);
  }
  if (scripted) out.autopilotQteKey = out.autopilotSwitchCamera = true;
  bool noDisplay = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
  out.headless = out.batchMode || out.noGraphics || noDisplay;
  return std::nullopt;
}

}  // namespace Lift
