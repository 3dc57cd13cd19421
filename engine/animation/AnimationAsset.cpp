/*
 * Turns JSON into prepared animation assets and keeps those loaded by path in one shared cache.
 * LoadAny tries the cache, then checks the path, reads the file and hands its JSON to FromJson,
 * which creates the object named by "$type", fills its fields and prepares it. Only LoadAny adds
 * to the cache, and only on success, so a path that failed is tried again on the next call.
 */
#include "engine/animation/AnimationAsset.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/data/AssetIO.h"
#include "engine/data/JsonFile.h"
#include "engine/data/TypeRegistry.h"

namespace Engine {
namespace {

std::map<std::string, std::shared_ptr<AnimationAsset>>& Cache() {
  static std::map<std::string, std::shared_ptr<AnimationAsset>> cache;  // ordered: deterministic unloads
  return cache;
}

std::string NameOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void AnimationAsset::Prepare(ReadContext& ctx) {
  if (m_Prepared) return;
  // Set before OnPrepare runs, so a nested or later call returns at once.
  m_Prepared = true;
  OnPrepare(ctx);
}

void AnimationAsset::OnLoaded() {
  ReadContext ctx(std::string("(") + TypeName() + " made in place)");
  Prepare(ctx);
}

std::shared_ptr<AnimationAsset> AnimationAssets::FromJson(const Json& j, const std::string& file) {
  ReadContext ctx(file);
  if (!j.is_object() || !j.contains("$type") || !j["$type"].is_string()) {
    ctx.Error("", "an animation asset needs a \"$type\" string");
    return nullptr;
  }
  const std::string typeName = j["$type"].get<std::string>();
  const TypeInfo* type = TypeRegistry::Find(typeName);
  if (!type || !type->create) {
    ctx.Error("/$type", "unknown type '" + typeName + "'");
    return nullptr;
  }
  std::unique_ptr<Object> made = type->create();
  auto* asset = dynamic_cast<AnimationAsset*>(made.get());
  if (!asset) {
    ctx.Error("/$type", "'" + typeName + "' is not an animation asset type");
    return nullptr;
  }
  // Ownership moves to the shared pointer only after the cast has succeeded; on the error return
  // above, `made` still owns the object and frees it.
  made.release();
  std::shared_ptr<AnimationAsset> shared(asset);
  Detail::ReadObjectFields(asset, *type, j, ctx, "");
  asset->Prepare(ctx);
  return shared;
}

std::shared_ptr<AnimationAsset> AnimationAssets::FromText(const std::string& text, const std::string& file) {
  Json j;
  if (!JsonFile::Parse(text, file, j)) return nullptr;
  return FromJson(j, file);
}

std::shared_ptr<AnimationAsset> AnimationAssets::LoadAny(const std::string& path) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  const std::string file = kFolder + path + ".json";
  if (!AssetIO::IsSafePath(file)) {
    Log::Error("Animation: '{}' is refused: an asset path may not climb out with \"..\" or use '\\'", path);
    return nullptr;
  }
  if (!AssetIO::Exists(file)) {
    Log::Error("Animation: nothing can be loaded from '{}'", file);
    return nullptr;
  }
  Json j;
  if (!JsonFile::Load(file, j)) return nullptr;
  auto asset = FromJson(j, file);
  if (!asset) return nullptr;
  asset->SetResourcePath(path);
  // A name read from the file wins; otherwise "Characters/Idle" is named "Idle".
  if (asset->name().empty()) asset->SetName(NameOf(path));
  cache[path] = asset;
  return asset;
}

std::vector<std::string> AnimationAssets::List(const std::string& folder) {
  std::vector<std::string> out;
  const std::string root = kFolder;
  for (const std::string& file : AssetIO::ListFiles(root + folder)) {
    if (file.size() < 5 || file.compare(file.size() - 5, 5, ".json") != 0) continue;
    // Cuts the root folder and the 5 characters of ".json": "Animation/Characters/Idle.json"
    // becomes "Characters/Idle", the form LoadAny takes.
    out.push_back(file.substr(root.size(), file.size() - root.size() - 5));
  }
  return out;
}

void AnimationAssets::UnloadUnused() {
  // A count of 1 means the cache is the only holder. Dropping one asset can release another it
  // held, perhaps one already passed in this sweep, so sweeps repeat until one drops nothing.
  for (bool dropped = true; dropped;) {
    dropped = false;
    for (auto it = Cache().begin(); it != Cache().end();) {
      if (it->second.use_count() == 1) {
        it = Cache().erase(it);
        dropped = true;
      } else {
        ++it;
      }
    }
  }
}

// Assets still held elsewhere live on, but the next load of their path makes a second, separate
// object.
void AnimationAssets::Clear() { Cache().clear(); }

void AnimationAssets::ReportWrongType(const std::string& path, const AnimationAsset& found, const char* wanted) {
  Log::Error("Animation: '{}' is a {}, not a {}", path, found.TypeName(), wanted);
}

}  // namespace Engine
