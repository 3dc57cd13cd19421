/*
 * Turns a scene name into live objects in two steps. Prepare reads and parses the file and checks
 * its outer shape without making any object; Instantiate then builds the objects from that
 * document inside one Runtime batch. Parsed documents stay in a static map keyed by file name, so
 * loading unchanged text again skips the parse.
 */
#include "engine/data/JsonSceneSource.h"

#include <memory>
#include <unordered_map>

#include "engine/core/Log.h"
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
  std::shared_ptr<const Json> file;
  std::string fileName;
};

// A map scene loads again for every floor: its parsed document is kept and shared while the file's
// bytes stay the same (the file is still read each time, so an edited scene is parsed again).
struct ParsedScene {
  std::string text;
  std::shared_ptr<const Json> json;
};
std::unordered_map<std::string, ParsedScene>& ParsedScenes() {
  static std::unordered_map<std::string, ParsedScene> scenes;
  return scenes;
}

std::string FileOf(const std::string& sceneName) { return "Scenes/" + sceneName + ".json"; }

}  // namespace

bool JsonSceneSource::Exists(const std::string& sceneName) { return AssetIO::Exists(FileOf(sceneName)); }

std::unique_ptr<SceneSource::Prepared> JsonSceneSource::Prepare(const std::string& sceneName) {
  auto p = std::make_unique<PreparedJson>();
  p->fileName = FileOf(sceneName);
  std::string text;
  if (!AssetIO::ReadFile(p->fileName, text)) {
    Log::Error("{}: the file cannot be read", p->fileName);
    return nullptr;
  }
  ParsedScene& parsed = ParsedScenes()[p->fileName];
  // The whole text is compared, so one changed byte causes a new parse. Documents handed out
  // earlier stay valid, because each PreparedJson holds its own share.
  if (!parsed.json || parsed.text != text) {
    Json document;
    if (!JsonFile::Parse(text, p->fileName, document)) {
      // The lookup above has already made an entry, so a failed parse removes it along with an
      // older document of this file.
      ParsedScenes().erase(p->fileName);
      return nullptr;
    }
    parsed.text = std::move(text);
    parsed.json = std::make_shared<const Json>(std::move(document));
  }
  p->file = parsed.json;
  const Json& file = *p->file;
  if (!file.is_object() || !file.contains("objects") || !file["objects"].is_array()) {
    ReadContext(p->fileName).Error("/objects", "a scene needs an \"objects\" array");
    return nullptr;
  }
  return p;
}

// `prepared` must come from this class's Prepare, since the cast is unchecked.
void JsonSceneSource::Instantiate(Prepared& prepared, Scene& scene) {
  auto& p = static_cast<PreparedJson&>(prepared);
  ReadContext ctx(p.fileName);
  ObjectBuilder builder(ctx);
  // Opened before the first object exists and closed after ReadFields, so components wake with
  // their fields filled in.
  Runtime::BeginBatch();
  const Json& objects = (*p.file)["objects"];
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
