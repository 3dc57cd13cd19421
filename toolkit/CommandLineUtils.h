#pragma once
// Reading the process command line (Engine::Application::commandLineArgs()).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CommandLineUtils {
 public:
  CommandLineUtils() = delete;

  /// True when the command line holds both "-batchmode" and "-nographics".
  static bool IsHeadlessMode();
  /// The argument after the first `argName` that has one: true with it; false with "" otherwise.
  static bool TryGetArg(std::string_view argName, std::string& argValue);
  /// For every argument that, trimmed, starts with `prefix` and has a following argument: the pair
  /// (the trimmed argument with every occurrence of `prefix` removed, the following argument), in
  /// order. Values are not skipped, so a value that starts with `prefix` opens a pair too.
  static std::vector<std::pair<std::string, std::string>> GetArgumentList(std::string_view prefix);
};
