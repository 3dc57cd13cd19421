#pragma once
// The command line of `lift`. Engine-style single-dash switches (-batchmode, -nographics) are
// accepted as well as the usual --long options.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Lift {

struct CommandLine {
  bool batchMode = false;
  bool noGraphics = false;
  bool headless = false;  // batch mode, no graphics, or no display to open a window on
  /// Seed of the game's random source: --seed, or one drawn from the system's entropy and the clock.
  uint32_t seed = 1;
  bool seedGiven = false;  // --seed was on the command line (a replay), not drawn
  std::optional<int> frames;
  std::optional<double> seconds;
  std::string dataDir;
  std::string assetsDir;
  bool autoplay = false;
  int floors = 1;
  std::string reportFile;
  double autopilotSkill = 1.0;
  bool autopilotQteKey = false;       // mini-games played with the "QTE" key
  bool autopilotSwitchCamera = false; // "SwitchCamera" pressed once the first machine is done
  std::string screenshotFile;
  int windowWidth = 1280;  // the window's client size [Units: pixels]
  int windowHeight = 720;
  bool frameStats = false;
  bool offline = false;        // the network reported as not reachable
  double adFailureRate = 0;    // chance that a house ad fails to load
  bool gles = false;       // the window on an OpenGL ES 3.0 context, as a phone gives it
  bool fixedStep = false;  // windowed frames advance by the fixed step, as headless ones do
  /// --language: the device language the game is told, by English name ("Russian"); empty: the locale's.
  std::string language;
  std::vector<std::string> raw;  // as given, for the game's own command-line checks
};

/// A seed from the system's entropy mixed with the clock, so two fresh starts differ even where the
/// entropy source is deterministic.
uint32_t SeedFromEntropy();

/// The English language name of --language's value: a name in any letter case ("russian"), an ISO
/// code or a locale ("ru", "pt_BR.UTF-8"); empty when it is none of these.
std::string LanguageOptionName(const std::string& value);

/// Parses argv. Returns the process exit code to stop with (0 after --help, 2 on a bad option), or
/// nothing to go on.
std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& out);

}  // namespace Lift
