// navbake: bakes the navmeshes of map scenes into assets/Navigation/, so levels load them instead of
// building at load. A bake records the hash of the geometry, links and settings it was made from; the
// game refuses a bake that no longer matches its scene and builds the mesh itself (with a warning).
// --check also builds the mesh again and compares it with the bake.
//
//   navbake --scene Office                  bake every NavMeshSurface of Scenes/Office.json
//   navbake --scene Office --check          exit 1 if a bake is missing or stale (for CI)
//   navbake --scene Office --dump out.json  write the scene's navmesh input as a geometry dump
//   navbake --geometry dump.json --out Office.navmesh   bake from a geometry dump
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/data/AssetIO.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/navigation/NavMeshBake.h"
#include "engine/navigation/NavMeshDump.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/physics/PhysicsTypes.h"
#ifdef NAVBAKE_GAME_TYPES
#include "app/TypeRegistration.h"
#endif

using namespace Engine;

namespace {

int BakeGeometry(const std::string& dumpFile, const std::string& outFile) {
  std::ifstream in(dumpFile, std::ios::binary);
  if (!in) {
    Log::Error("{}: cannot read the geometry dump", dumpFile);
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  NavMeshBuildInput input;
  NavMeshBuildParams params;
  if (!ReadGeometryDump(text.str(), dumpFile, input, params)) return 2;
  auto mesh = NavMeshData::Build(input, params, dumpFile);
  if (!mesh || !SaveNavMeshBake(*mesh, outFile)) return 1;
  std::printf("%s: %d polygons, %d links -> %s (%zu bytes)\n", dumpFile.c_str(), mesh->polygonCount(),
              mesh->linkCount(), outFile.c_str(), WriteNavMeshBake(*mesh).size());
  return 0;
}

int BakeScene(const std::string& sceneName, bool check, const std::string& dumpFile) {
  ApplicationOptions options;
  Application::Initialize(options);
#ifdef NAVBAKE_GAME_TYPES
  Lift::RegisterAllTypes();
#else
  InitializeData();
#endif
  RegisterPhysicsTypes();
  RegisterNavigationTypes();
  Scene* scene = SceneManager::LoadScene(sceneName);
  if (!scene) return 2;
  std::vector<NavMeshSurface*> surfaces;
  for (SceneObject* root : scene->GetRootGameObjects())
    for (NavMeshSurface* s : root->GetComponentsInChildren<NavMeshSurface>(true)) surfaces.push_back(s);
  if (surfaces.empty()) {
    Log::Error("Scene '{}' has no NavMeshSurface: nothing to bake", sceneName);
    return 2;
  }
  int result = 0;
  std::set<std::string> paths;
  for (NavMeshSurface* surface : surfaces) {
    const std::string path = surface->BakePath(*scene);
    if (!paths.insert(path).second) {
      Log::Error("Scene '{}': two NavMeshSurfaces bake to {}; give each its own m_BakedNavMesh", sceneName, path);
      result = 1;
      continue;
    }
    const NavMeshBuildInput input = NavigationSystem::CollectInput(*scene, *surface);
    const NavMeshBuildParams params = surface->BuildParams();
    if (!dumpFile.empty()) {
      std::ofstream(dumpFile, std::ios::binary | std::ios::trunc) << WriteGeometryDump(input, params);
      std::printf("%s: %d triangles, %zu links -> %s\n", sceneName.c_str(), input.triangleCount(), input.links.size(),
                  dumpFile.c_str());
      continue;
    }
    if (check) {
      // The game matches a bake by the hash of what the triangles are made from; here the mesh is also
      // built again and compared byte for byte, so a change of the builder or of how colliders make
      // triangles (code, not the map) is caught too.
      std::string bytes;
      NavMeshBakeStatus status = NavMeshBakeStatus::Missing;
      if (AssetIO::ReadFile(path, bytes)) ReadNavMeshBake(bytes, input, params, sceneName, status);
      bool same = false;
      if (status == NavMeshBakeStatus::Loaded) {
        auto rebuilt = NavMeshData::Build(input, params, sceneName);
        same = rebuilt && WriteNavMeshBake(*rebuilt) == bytes;
      }
      std::printf("%s: %s %s\n", sceneName.c_str(), path.c_str(),
                  same ? "is up to date"
                  : status == NavMeshBakeStatus::Loaded
                      ? "matches the scene but not what this build makes of it (re-run navbake)"
                      : ToString(status));
      if (!same) result = 1;
      continue;
    }
    auto mesh = NavMeshData::Build(input, params, sceneName);
    const std::filesystem::path file = AssetIO::Root() / path;
    if (!mesh || !SaveNavMeshBake(*mesh, file)) {
      result = 1;
      continue;
    }
    std::printf("%s: %d polygons, %d links -> %s\n", sceneName.c_str(), mesh->polygonCount(), mesh->linkCount(),
                file.string().c_str());
  }
  Application::Shutdown();
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Bakes the navmeshes of map scenes (or of geometry dumps) into navmesh bake files."};
  std::string scene, geometry, out, dump, assets;
  bool check = false;
  app.add_option("--scene", scene, "map scene to bake (Scenes/<name>.json under the assets folder)");
  app.add_option("--geometry", geometry, "geometry dump to bake instead of a scene");
  app.add_option("--out", out, "bake file to write (with --geometry)");
  app.add_option("--assets", assets, "assets folder (default: $LIFT_ASSETS, else ./assets)");
  app.add_flag("--check", check, "only report whether the scene's bakes are present and up to date");
  app.add_option("--dump", dump, "write the scene's navmesh input as a geometry dump instead of baking");
  CLI11_PARSE(app, argc, argv);
  if (!assets.empty()) AssetIO::SetRoot(assets);
  if (!geometry.empty()) {
    if (out.empty()) {
      std::fprintf(stderr, "--geometry needs --out\n");
      return 2;
    }
    return BakeGeometry(geometry, out);
  }
  if (scene.empty()) {
    std::fprintf(stderr, "%s", app.help().c_str());
    return 2;
  }
  return BakeScene(scene, check, dump);
}
