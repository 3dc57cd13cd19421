#pragma once
// The one function every asset read goes through (files under the assets folder), so the Android
// build can swap it for SDL_RWops on the APK. Paths are relative to the assets root, with '/'.
#include <filesystem>
#include <string>
#include <vector>

namespace Engine::AssetIO {

/// Where assets live: $LIFT_ASSETS, else set by the app (next to the executable), else ./assets.
const std::filesystem::path& Root();
void SetRoot(std::filesystem::path root);

/// Reads a whole asset; false (and `out` empty) when it does not exist or cannot be read.
/// Refuses paths that climb out of the root ("..") or are absolute.
bool ReadFile(const std::string& relativePath, std::string& out);
bool Exists(const std::string& relativePath);
/// Whether a path is one the functions above accept: relative, '/'-separated, never climbing with "..".
bool IsSafePath(const std::string& relativePath);
/// Relative paths of the files under a folder (recursive), sorted, with '/' separators.
std::vector<std::string> ListFiles(const std::string& relativeFolder);

}  // namespace Engine::AssetIO
