// lift: the game's program. Windowed when a display exists, headless otherwise (or when told).
#include <filesystem>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "engine/data/AssetIO.h"

namespace {

// Assets sit next to the repository's build: find them from the executable when not told.
void FindAssets(const char* argv0) {
  if (std::getenv("LIFT_ASSETS")) return;
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
  if (ec) exe = argv0;
  for (std::filesystem::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
    if (std::filesystem::is_regular_file(dir / "assets/Scenes/Game.json", ec)) {
      Engine::AssetIO::SetRoot(dir / "assets");
      return;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Lift::CommandLine options;
  if (auto code = Lift::ParseCommandLine(argc, argv, options)) return *code;
  FindAssets(argv[0]);
  Lift::Game game(options);
  return game.Run();
}
