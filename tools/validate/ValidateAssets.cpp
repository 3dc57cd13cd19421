// lift_validate_assets: checks every asset under an assets folder (see AssetValidator.h) and prints
// each problem as "file: pointer: message"; exits 1 when there is any, 0 when there is none.
//
//   lift_validate_assets --assets assets
#include <CLI/CLI.hpp>

#include <cstdio>

#include "app/TypeRegistration.h"
#include "engine/core/Application.h"
#include "engine/data/AssetIO.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "tools/validate/AssetValidator.h"

int main(int argc, char** argv) {
  CLI::App app{"Checks every scene, template, data asset, sound and picture the game ships."};
  std::string assets;
  app.add_option("--assets", assets, "assets folder (default: $LIFT_ASSETS, else ./assets)");
  CLI11_PARSE(app, argc, argv);
  if (!assets.empty()) Engine::AssetIO::SetRoot(assets);
  Engine::ApplicationOptions options;
  Engine::Application::Initialize(options);
  Lift::RegisterAllTypes();
  Engine::RegisterPhysicsTypes();
  Engine::RegisterNavigationTypes();
  Engine::NavigationSystem::Install();
  const auto problems = Lift::Tools::AssetValidator().Run();
  for (const auto& p : problems) std::printf("%s: %s: %s\n", p.file.c_str(), p.pointer.c_str(), p.message.c_str());
  std::printf("%zu problem%s in %s\n", problems.size(), problems.size() == 1 ? "" : "s",
              Engine::AssetIO::Root().string().c_str());
  Engine::Application::Shutdown();
  return problems.empty() ? 0 : 1;
}
