/*
 * Finds assets by resource path and shares them through one static cache. TryLoad does the lookup:
 * cache first, then a .json file, then the registered loaders; LoadAny adds an error message and
 * LoadAllAny applies it to a folder. JSON assets are made through TypeRegistry and filled from
 * their fields, apart from templates, which keep their JSON for later. The cache holds a share of
 * each asset, so an asset stays loaded until UnloadUnusedAssets or Clear drops it.
 */
#include "engine/data/Resources.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/data/AssetIO.h"
#include "engine/data/JsonFile.h"
#include "engine/data/ReadContext.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"

namespace Engine {
namespace {

struct ResourceState {
  std::map<std::string, std::shared_ptr<Asset>> cache;  // ordered: deterministic unloads
  std::vector<std::pair<std::string, Resources::Loader>> loaders;
};

// Created on first use, so a loader can be registered even during static initialization.
ResourceState& S() {
  static ResourceState s;
  return s;
}

std::string NameOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::shared_ptr<Asset> LoadJsonAsset(const std::string& resourcePath, const std::string& file) {
  Json j;
  if (!JsonFile::Load(file, j)) return nullptr;
  ReadContext ctx(file);
  if (!j.is_object() || !j.contains("$type") || !j["$type"].is_string()) {
    ctx.Error("", "a data asset needs a \"$type\" string");
    return nullptr;
  }
  const std::string typeName = j["$type"].get<std::string>();
  // Handled before the registry lookup because a template is not filled from fields: Parse stores
  // its root node and file name.
  if (typeName == "Template") {
    auto t = std::make_shared<Template>();
    if (!t->Parse(j, file)) return nullptr;
    return t;
  }
  const TypeInfo* type = TypeRegistry::Find(typeName);
  if (!type || !type->create) {
    ctx.Error("/$type", "unknown type '" + typeName + "'");
    return nullptr;
  }
  std::unique_ptr<Object> made = type->create();
  // The cast is tested while `made` still owns the object, so one of the wrong type is destroyed
  // on return. Only after that does ownership move to the shared pointer.
  auto* asset = dynamic_cast<Asset*>(made.get());
  if (!asset) {
    ctx.Error("/$type", "'" + typeName + "' is not an asset type");
    return nullptr;
  }
  made.release();
  std::shared_ptr<Asset> shared(asset);
  Detail::ReadObjectFields(asset, *type, j, ctx, "");
  // Called after the fields are read, so OnLoaded sees the loaded values.
  if (auto* data = dynamic_cast<DataAsset*>(asset)) data->OnLoaded();
  return shared;
}

}  // namespace

// Registering an extension again replaces its loader in place and keeps its position in the search
// order.
void Resources::RegisterLoader(const std::string& extension, Loader loader) {
  for (auto& [ext, l] : S().loaders)
    if (ext == extension) {
      l = std::move(loader);
      return;
    }
  S().loaders.emplace_back(extension, std::move(loader));
}

// A .json file hides files of the same path with other extensions, and loaders are tried in the
// order they were registered. Only the first file found is used: if it fails to load, the result
// is null and no other extension is tried.
std::shared_ptr<Asset> Resources::TryLoad(const std::string& path, std::type_index wanted) {
  auto& s = S();
  if (auto it = s.cache.find(path); it != s.cache.end()) return it->second;
  std::shared_ptr<Asset> asset;
  std::string base = "Resources/" + path;
  if (AssetIO::Exists(base + ".json")) {
    asset = LoadJsonAsset(path, base + ".json");
  } else {
    for (auto& [ext, loader] : s.loaders) {
      if (AssetIO::Exists(base + ext)) {
        asset = loader(path, base + ext);
        break;
      }
    }
  }
  // A failure is not cached, so the next request looks at the files again.
  if (!asset) return nullptr;
  asset->SetResourcePath(path);
  // A name set by the asset's own data or loader is kept; otherwise "Modes/LiftMode" is named
  // "LiftMode".
  if (asset->name().empty()) asset->SetName(NameOf(path));
  s.cache[path] = asset;
  return asset;
}

std::shared_ptr<Asset> Resources::LoadAny(const std::string& path, std::type_index wanted) {
  auto asset = TryLoad(path, wanted);
  if (asset) return asset;
  if (!AssetIO::IsSafePath("Resources/" + path))
    Log::Error("Resources: '{}' is refused: a resource path may not climb out with \"..\" or use '\\'", path);
  else
    Log::Error("Resources: nothing can be loaded from '{}'", path);
  return nullptr;
}

void Resources::ReportWrongType(const std::string& path, const Asset& found, const char* wanted) {
  const char* foundType = *found.TypeName() ? found.TypeName() : "different type";
  Log::Error("Resources: '{}' is a {}, not a {}", path, foundType, wanted);
}

std::vector<std::shared_ptr<Asset>> Resources::LoadAllAny(const std::string& folder, std::type_index wanted) {
  std::vector<std::shared_ptr<Asset>> out;
  std::string root = "Resources/" + folder;
  // "Resources/Modes/LiftMode.json" becomes "Modes/LiftMode", the same cache key that a direct
  // load uses. Files that give no asset are left out of the result.
  for (const std::string& file : AssetIO::ListFiles(root)) {
    // Resource path: without "Resources/" and the extension.
    std::string rel = file.substr(std::string("Resources/").size());
    size_t dot = rel.find_last_of('.');
    if (dot != std::string::npos) rel = rel.substr(0, dot);
    if (auto a = TryLoad(rel, wanted)) out.push_back(std::move(a));
  }
  return out;
}

void Resources::UnloadUnusedAssets() {
  // Repeat: dropping one asset may release the last hold on another it referenced.
  for (bool dropped = true; dropped;) {
    dropped = false;
    for (auto it = S().cache.begin(); it != S().cache.end();) {
      // A count of one means only the cache holds the asset. If A alone refers to B, B has a count
      // of two until A is erased, and may need another pass to go.
      if (it->second.use_count() == 1) {
        it = S().cache.erase(it);
        dropped = true;
      } else {
        ++it;
      }
    }
  }
}

// Assets held elsewhere live on, but the next load of their path makes a new one. Registered
// loaders stay.
void Resources::Clear() { S().cache.clear(); }
size_t Resources::CachedCount() { return S().cache.size(); }

}  // namespace Engine
