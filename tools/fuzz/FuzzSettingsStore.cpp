// Fuzz target: a settings.db of any content opened as the game opens it at start (damage detection,
// recovery of readable values, moving the damaged file aside), then read, written and saved.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/settings/StoredSettings.h"

namespace {

std::filesystem::path DataFolder() {
  // One folder per process, so fuzzing jobs side by side never share a store.
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("lift-fuzz-settings-" + std::to_string(getpid()));
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (Engine::Log::SetConsoleEnabled(false), true);
  (void)quiet;
  namespace fs = std::filesystem;
  const fs::path folder = DataFolder();
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder, ec);
  {
    std::ofstream out(folder / "settings.db", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  Engine::StoredSettings::Open(folder);
  // The game's first reads and a write, committed as a frame's end commits it.
  volatile int coins = Engine::StoredSettings::GetInt("Coins");
  volatile size_t skin = Engine::StoredSettings::GetString("SavedPlayerSkin").size();
  (void)coins;
  (void)skin;
  Engine::StoredSettings::SetInt("Coins", 12345);
  Engine::StoredSettings::SetString("SavedPlayerSkin", "Fuzz");
  Engine::StoredSettings::Save();
  Engine::StoredSettings::Close();
  fs::remove_all(folder, ec);
  return 0;
}
