// Fuzz target: a JSON data file through the scene and template loader with every game type
// registered, as the game reads them: parsed (depth cap, syntax errors), then built as a scene when it
// has "objects" and instantiated as a template when it has "root" (object and component creation,
// field reading and ranges, references, nested templates from the shipped assets, overrides, the
// object budget), woken up, and torn down again with the game's statics reset.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/data/AssetIO.h"
#include "engine/data/JsonFile.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/data/ReadContext.h"
#include "engine/data/Template.h"
#include "tests/support/EngineTestWorld.h"
#include "tests/support/GameTestSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (Engine::Log::SetConsoleEnabled(false), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string file = "Scenes/Fuzz.json";
  Engine::Json document;
  if (!Engine::JsonFile::Parse(text, file, document) || !document.is_object()) return 0;

  Lift::Testing::ResetGameStatics();
  Lift::Testing::RegisterGameTypes();
  Engine::AssetIO::SetRoot(Lift::Testing::GameAssetsRoot());
  {
    Engine::Testing::EngineTestWorld world;
    if (auto objects = document.find("objects"); objects != document.end() && objects->is_array()) {
      // As the scene source builds a scene file.
      Engine::ReadContext ctx(file);
      Engine::ObjectBuilder builder(ctx);
      Engine::Runtime::BeginBatch();
      for (size_t i = 0; i < objects->size(); ++i)
        builder.Create((*objects)[i], Engine::ReadContext::Child("/objects", i), nullptr);
      builder.ReadFields();
      Engine::Runtime::EndBatch();
    }
    if (document.contains("root")) {
      Engine::Template asset;
      if (asset.Parse(document, "Templates/Fuzz.json")) asset.Instantiate();
    }
  }
  Engine::Testing::EngineTestWorld::ResetEngine();
  Lift::Testing::ResetGameStatics();
  return 0;
}
