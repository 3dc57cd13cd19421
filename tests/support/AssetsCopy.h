#pragma once
// A copy of the game's assets with a floor's rules changed, for whole-game runs that must not depend
// on them (a session about keys and the camera without enemies, balance runs with a longer
// countdown): pass the folder to the game with --assets.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace Lift::Testing {

struct FloorRules {
  int enemyCount = -1;  ///< enemies on the Office floor (-1: as authored)
  int matchTime = -1;   ///< seconds of the match countdown (-1: as authored)
};

/// Copies `assets` to `target` (replacing it) and applies `rules`; false when a file is missing.
inline bool CopyAssetsWith(const std::filesystem::path& assets, const std::filesystem::path& target,
                           const FloorRules& rules) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::remove_all(target, error);
  fs::create_directories(target.parent_path(), error);
  fs::copy(assets, target, fs::copy_options::recursive, error);
  if (error) return false;
  auto edit = [&](const fs::path& file, auto&& change) {
    std::ifstream in(file);
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded()) return false;
    change(json);
    std::ofstream(file) << json.dump(2);
    return true;
  };
  bool ok = true;
  if (rules.enemyCount >= 0)
    ok &= edit(target / "Resources/Maps/Office.json", [&](nlohmann::json& j) { j["m_EnemyCount"] = rules.enemyCount; });
  if (rules.matchTime >= 0)
    ok &= edit(target / "Resources/Templates/Modes/LiftMode.json", [&](nlohmann::json& j) {
      for (auto& component : j["root"]["components"])
        if (component.value("$type", "") == "LiftMode") component["m_MatchTime"] = rules.matchTime;
    });
  return ok;
}

}  // namespace Lift::Testing
