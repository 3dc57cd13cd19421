#include "engine/data/JsonSceneSource.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetIO.h"
#include "engine/data/JsonFile.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"

namespace Engine {
namespace {

struct PreparedJson : SceneSource::Prepared {
  Json file;
  std::string fileName;
};

std::string FileOf(const std::string& sceneName) { return "Scenes/" + sceneName + ".json"; }

}  // namespace

bool JsonSceneSource::Exists(const std::string& sceneName) { return AssetIO::Exists(FileOf(sceneName)); }

std::unique_ptr<SceneSource::Prepared> JsonSceneSource::Prepare(const std::string& sceneName) {
  auto p = std::make_unique<PreparedJson>();
  p->fileName = FileOf(sceneName);
  if (!JsonFile::Load(p->fileName, p->file)) return nullptr;
  if (!p->file.is_object() || !p->file.contains("objects") || !p->file["objects"].is_array()) {
    ReadContext(p->fileName).Error("/objects", "a scene needs an \"objects\" array");
    return nullptr;
  }
  return p;
}

void JsonSceneSource::Instantiate(Prepared& prepared, Scene& scene) {
  auto& p = static_cast<PreparedJson&>(prepared);
  ReadContext ctx(p.fileName);
  ObjectBuilder builder(ctx);
  Runtime::BeginBatch();
  const Json& objects = p.file["objects"];
  for (size_t i = 0; i < objects.size(); ++i) builder.Create(objects[i], ReadContext::Child("/objects", i), nullptr);
  builder.ReadFields();
  Runtime::EndBatch();
}

void InitializeData() {
  TypeRegistry::Register<Transform>("Engine.Transform");
  TypeRegistry::Register<Template>("Engine.Template");
  SceneManager::SetSceneSource(std::make_shared<JsonSceneSource>());
}

}  // namespace Engine
