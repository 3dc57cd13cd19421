/*
 * Builds the bindings in layers on one object: the defaults, then the asset, then the player's
 * file, so a later layer wins. The result is installed once at the end, whether or not the
 * player's file could be used.
 */
#include "engine/input/UserBindings.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/data/JsonFile.h"
#include "engine/input/Input.h"

namespace Engine::UserBindings {

std::filesystem::path PathIn(const std::filesystem::path& dataDir) { return dataDir / "Bindings.json"; }

bool Load(const std::filesystem::path& dataDir, const std::string& assetPath) {
  InputBindings bindings = InputBindings::Defaults();
  bindings.ApplyFile(assetPath);
  bool read = false;
  // The player's file is not an asset: it lives in the data directory, outside the assets root.
  const std::filesystem::path file = PathIn(dataDir);
  std::error_code ec;
  // The error_code overload makes a failed check count as no file instead of throwing.
  if (!dataDir.empty() && std::filesystem::is_regular_file(file, ec)) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    Json root;
    // Tested after the copy, so a failed open is caught here as well.
    if (!in) {
      Log::Error("{}: the player's bindings cannot be read", file.string());
    } else if (JsonFile::Parse(text.str(), file.string(), root)) {
      bindings.Apply(root, file.string());
      Log::Info("Input: the player's bindings from {}", file.string());
      read = true;
    }
  }
  Input::SetBindings(std::move(bindings));
  return read;
}

}  // namespace Engine::UserBindings
