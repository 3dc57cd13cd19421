#pragma once
// A player's own controls: a copy of Bindings.json in the data directory (next to the settings store)
// is read over the shipped bindings, entry by entry, so a player can remap keys or buttons by editing
// that file. Bad entries in it are logged with the file and JSON pointer and skipped, as in the asset.
#include <filesystem>
#include <string>

namespace Engine::UserBindings {

/// <dataDir>/Bindings.json
std::filesystem::path PathIn(const std::filesystem::path& dataDir);

/// Installs the built-in bindings, then `assetPath` over them, then the player's file (when there is
/// one) over both. Returns whether the player's file was found and parsed.
bool Load(const std::filesystem::path& dataDir, const std::string& assetPath = "Input/Bindings.json");

}  // namespace Engine::UserBindings
