#pragma once
// Scene files for SceneManager: assets/Scenes/<name>.json = {"objects": [ <object nodes> ]}.
#include "engine/core/SceneManager.h"

namespace Engine {

class JsonSceneSource : public SceneSource {
 public:
  bool Exists(const std::string& sceneName) override;
  std::unique_ptr<Prepared> Prepare(const std::string& sceneName) override;
  void Instantiate(Prepared& prepared, Scene& scene) override;
};

/// Installs the JSON scene source and registers the engine's own data types. Safe to call again.
void InitializeData();

}  // namespace Engine
