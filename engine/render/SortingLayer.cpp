/*
 * Keeps one process-wide list of layer names and turns a name into its index, which serves as the
 * sort value.
 */
#include "engine/render/SortingLayer.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"

namespace Engine {
namespace {

struct State {
  std::vector<std::string> names{"Default"};
  std::set<std::string, std::less<>> reported;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

void SortingLayer::SetLayers(std::vector<std::string> names) {
  auto it = std::find(names.begin(), names.end(), "Default");
  // An existing "Default" stays where it is, so lookups search for it: with {"Back", "Default"} an
  // unknown name gives 1.
  if (it == names.end()) names.insert(names.begin(), "Default");
  S().names = std::move(names);
  // Names still missing from the new list get logged once more.
  S().reported.clear();
}

const std::vector<std::string>& SortingLayer::layers() { return S().names; }

int SortingLayer::GetLayerValueFromName(std::string_view name) {
  const auto& names = S().names;
  int defaultValue = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
    if (names[i] == "Default") defaultValue = static_cast<int>(i);
  }
  // The insert succeeds once per name, which limits the log to one line.
  if (S().reported.insert(std::string(name)).second)
    Log::Error("Sorting layer '{}' is not defined; it sorts as \"Default\"", name);
  return defaultValue;
}

}  // namespace Engine
