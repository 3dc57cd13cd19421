#include "tools/validate/AssetValidator.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/animation/AnimationAsset.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetIO.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBake.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/render/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Utf8.h"
#include "framework/Map.h"
#include "framework/MapData.h"
#include "framework/MapManager.h"
#include "framework/SpawnPoint.h"
#include "lift/LiftMap.h"
#include "lift/LiftMapData.h"
#include "lift/TaskSpawnPoint.h"
#include "lift/Waypoint.h"

namespace Lift::Tools {

namespace {

using Json = nlohmann::json;

bool EndsWith(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}
bool StartsWith(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }
std::string WithoutExtension(const std::string& s) { return s.substr(0, s.rfind('.')); }

/// Keeps every message logged at error level while it lives.
class ErrorLog {
 public:
  std::vector<std::string> Errors() const {
    std::vector<std::string> errors;
    for (const auto& e : m_Capture.Entries())
      if (e.level == Engine::LogLevel::Error) errors.push_back(e.message);
    return errors;
  }

 private:
  Engine::LogCapture m_Capture;
};

std::string Escape(const std::string& token) {
  std::string out;
  for (char c : token) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

/// The JSON pointer of the scene object at `names` (its name and its parents' up to the root), found
/// by name among each level's object nodes; "/" when the file has no such node.
std::string PointerOf(const Json& scene, const std::vector<std::string>& names) {
  const Json* level = scene.contains("objects") ? &scene["objects"] : nullptr;
  std::string pointer = "/objects";
  for (size_t depth = 0; depth < names.size(); ++depth) {
    if (!level || !level->is_array()) return "/";
    bool found = false;
    for (size_t i = 0; i < level->size(); ++i) {
      const Json& node = (*level)[i];
      if (node.is_object() && node.value("name", std::string()) == names[depth]) {
        pointer += "/" + std::to_string(i);
        if (depth + 1 < names.size()) {
          pointer += "/children";
          level = node.contains("children") ? &node["children"] : nullptr;
        }
        found = true;
        break;
      }
    }
    if (!found) return "/";
  }
  return pointer;
}

std::string PointerOf(const Json& scene, const Engine::SceneObject* object) {
  std::vector<std::string> names;
  for (const Engine::Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
    names.insert(names.begin(), t->gameObject()->name());
  return PointerOf(scene, names);
}

bool ReadJson(const std::string& file, Json& out) {
  std::string text;
  if (!Engine::AssetIO::ReadFile(file, text)) return false;
  out = Json::parse(text, nullptr, false);
  return !out.is_discarded();
}

/// The width and height in a PNG's header; false when it is not a PNG.
bool PngSize(const std::string& bytes, int& width, int& height) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < 24 || !std::equal(kSignature, kSignature + 8, reinterpret_cast<const unsigned char*>(bytes.data())))
    return false;
  auto u32 = [&](size_t at) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
    return static_cast<int>((uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]));
  };
  width = u32(16);
  height = u32(20);
  return true;
}

}  // namespace

void AssetValidator::Add(std::string file, std::string pointer, std::string message) {
  AssetProblem problem{std::move(file), pointer.empty() ? "/" : std::move(pointer), std::move(message)};
  // A template's fault shows in every copy made of it: it is one problem.
  for (const AssetProblem& p : m_Problems)
    if (p.file == problem.file && p.pointer == problem.pointer && p.message == problem.message) return;
  m_Problems.push_back(std::move(problem));
}

void AssetValidator::TakeLoggedErrors(const std::string& file, const std::vector<std::string>& errors) {
  for (const std::string& error : errors) {
    // "Scenes/Level.json: /objects/0/m_Speed: expected a number" names its own file and place.
    const size_t colon = error.find(": ");
    if (colon != std::string::npos && colon > 0 && error.find(' ') >= colon && error.find('.') < colon) {
      std::string rest = error.substr(colon + 2);
      std::string pointer = "/";
      if (StartsWith(rest, "/")) {
        const size_t end = rest.find(": ");
        pointer = rest.substr(0, end);
        rest = end == std::string::npos ? "" : rest.substr(end + 2);
      }
      Add(error.substr(0, colon), pointer, rest);
    } else {
      Add(file, "/", error);
    }
  }
}

std::vector<AssetProblem> AssetValidator::Run() {
  m_Problems.clear();
  m_Unparsed.clear();
  const std::vector<std::string> files = Engine::AssetIO::ListFiles("");
  CheckJsonParses(files);
  CheckResources(files);
  CheckScenes(files);
  CheckTexts(files);
  CheckMedia(files);
  return m_Problems;
}

// ---- JSON ---------------------------------------------------------------------------------------

void AssetValidator::CheckJsonParses(const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    if (!EndsWith(file, ".json")) continue;
    std::string text;
    if (!Engine::AssetIO::ReadFile(file, text)) {
      Add(file, "/", "cannot be read");
      m_Unparsed.push_back(file);
      continue;
    }
    try {
      const Json parsed = Json::parse(text);
      (void)parsed;
    } catch (const Json::parse_error& e) {
      size_t line = 1, column = 1;
      for (size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
          ++line;
          column = 1;
        } else {
          ++column;
        }
      }
      Add(file, "/", "malformed JSON at line " + std::to_string(line) + ", column " + std::to_string(column));
      m_Unparsed.push_back(file);
    }
  }
}

// ---- Templates, data assets, animation ----------------------------------------------------------

void AssetValidator::CheckResources(const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    if (std::find(m_Unparsed.begin(), m_Unparsed.end(), file) != m_Unparsed.end()) continue;
    if (StartsWith(file, "Resources/")) {
      const std::string path = WithoutExtension(file.substr(10));
      ErrorLog log;
      std::shared_ptr<Engine::Asset> asset = Engine::Resources::LoadAny(path, typeid(Engine::Asset));
      if (auto* t = dynamic_cast<Engine::Template*>(asset.get())) {
        // A template's faults show when a copy is made.
        if (Engine::SceneObject* copy = t->Instantiate()) Engine::DestroyImmediate(copy);
      }
      TakeLoggedErrors(file, log.Errors());
      if (!asset && log.Errors().empty() && (EndsWith(file, ".json") || EndsWith(file, ".wav") || EndsWith(file, ".png")))
        Add(file, "/", "is not an asset the game can load");
    } else if (StartsWith(file, "Animation/") && EndsWith(file, ".json")) {
      ErrorLog log;
      auto asset = Engine::AnimationAssets::LoadAny(WithoutExtension(file.substr(10)));
      TakeLoggedErrors(file, log.Errors());
      if (!asset && log.Errors().empty()) Add(file, "/", "is not an animation asset");
    }
  }
}

// ---- Scenes and maps ----------------------------------------------------------------------------

void AssetValidator::CheckScenes(const std::vector<std::string>& files) {
  // The map data of each scene, so its map loads as the game loads it (with its machine count).
  std::map<std::string, std::shared_ptr<Framework::Maps::MapData>> mapOfScene;
  std::map<std::string, std::string> mapFile;
  for (const std::string& file : files) {
    if (!StartsWith(file, "Resources/Maps/") || !EndsWith(file, ".json")) continue;
    auto data = std::dynamic_pointer_cast<Framework::Maps::MapData>(
        Engine::Resources::TryLoad(WithoutExtension(file.substr(10)), typeid(Framework::Maps::MapData)));
    if (!data) continue;
    if (!Engine::AssetIO::Exists("Scenes/" + data->SceneName() + ".json")) {
      Add(file, "/m_SceneName", "names the scene '" + data->SceneName() + "', which is not there");
      continue;
    }
    mapOfScene[data->SceneName()] = data;
    mapFile[data->SceneName()] = file;
  }

  for (const std::string& file : files) {
    if (!StartsWith(file, "Scenes/") || !EndsWith(file, ".json")) continue;
    if (std::find(m_Unparsed.begin(), m_Unparsed.end(), file) != m_Unparsed.end()) continue;
    const std::string name = WithoutExtension(file.substr(7));
    const auto map = mapOfScene.find(name);
    if (map != mapOfScene.end()) {
      // A fresh map manager of its own plays this map (not the start scene's, should that be loaded).
      Engine::SceneManager::UnloadAll();
      Framework::Maps::MapManager::ResetStatics();
      if (auto* manager = Framework::Maps::MapManager::Instance()) manager->SetMap(map->second);
    }
    ErrorLog log;
    Engine::Scene* scene = Engine::SceneManager::LoadScene(name);
    TakeLoggedErrors(file, log.Errors());
    if (!scene) {
      Add(file, "/", "the scene cannot be loaded");
      continue;
    }
    if (map == mapOfScene.end()) continue;

    // ---- The rules a map scene must keep.
    Json json;
    ReadJson(file, json);
    const std::string& dataFile = mapFile[name];
    Framework::Maps::Map* mapComponent = nullptr;
    for (Engine::SceneObject* root : scene->GetRootGameObjects())
      if (!mapComponent) mapComponent = root->GetComponentInChildren<Framework::Maps::Map>(true);
    if (!mapComponent) {
      Add(file, "/", "no Map component: nobody can spawn on this map");
      continue;
    }
    const std::string mapPointer = PointerOf(json, mapComponent->gameObject());
    int players = 0;
    for (const auto& point : mapComponent->SpawnPoints())
      players += dynamic_cast<Framework::PlayerSpawnPoint*>(point.Get()) != nullptr;
    if (players == 0) Add(file, mapPointer, "no PlayerSpawnPoint under m_SpawnPointParent: the player has nowhere to start");

    if (auto* liftMap = dynamic_cast<Framework::Lift::LiftMap*>(mapComponent)) {
      auto* data = dynamic_cast<Framework::Lift::LiftMapData*>(map->second.get());
      int taskPoints = 0;
      if (liftMap->m_TasksParent)
        taskPoints = static_cast<int>(
            liftMap->m_TasksParent->gameObject()->GetComponentsInChildren<Framework::Tasks::TaskSpawnPoint>().size());
      if (data && taskPoints < data->TaskCount())
        Add(dataFile, "/m_TaskCount",
            std::to_string(data->TaskCount()) + " machines, but " + file + " has " + std::to_string(taskPoints) +
                " task spawn points");
      if (data && static_cast<int>(liftMap->EnemySpawnPoints().size()) < data->EnemyCount())
        Add(dataFile, "/m_EnemyCount",
            std::to_string(data->EnemyCount()) + " enemies, but " + file + " has " +
                std::to_string(liftMap->EnemySpawnPoints().size()) + " enemy spawn points");
      if (data && data->EnemyCount() > 0 && liftMap->EnemyWaypoints().empty())
        Add(file, mapPointer, "the enemies have no waypoints to patrol");
      for (const auto& waypoint : liftMap->EnemyWaypoints()) {
        if (!waypoint) continue;
        const Engine::Vector3 p = waypoint->transform()->position();
        Engine::NavMeshHit hit;
        if (!Engine::NavMesh::SamplePosition(p, hit, 1.0f, Engine::NavMesh::AllAreas) || std::fabs(hit.position.y - p.y) > 0.3f)
          Add(file, PointerOf(json, waypoint->gameObject()), "the waypoint is not on the navmesh (nothing walkable within 1 m)");
      }
    }
    if (!map->second->MapMusic()) Add(dataFile, "/m_MapMusic", "the map has no music");

    for (Engine::SceneObject* root : scene->GetRootGameObjects())
      for (Engine::NavMeshSurface* surface : root->GetComponentsInChildren<Engine::NavMeshSurface>(true)) {
        const std::string path = surface->BakePath(*scene);
        std::string bytes;
        Engine::NavMeshBakeStatus status = Engine::NavMeshBakeStatus::Missing;
        if (Engine::AssetIO::ReadFile(path, bytes)) {
          Engine::LogCapture quiet;  // the reasons are logged as warnings; the status says it here
          Engine::ReadNavMeshBake(bytes, Engine::NavigationSystem::CollectInput(*scene, *surface), surface->BuildParams(),
                                  name, status);
        }
        if (status != Engine::NavMeshBakeStatus::Loaded)
          Add(path, "/", std::string("the navmesh bake is ") + Engine::ToString(status) + " for " + file +
                             " (run navbake --scene " + name + ")");
      }
  }
}

// ---- Texts --------------------------------------------------------------------------------------

void AssetValidator::CheckTexts(const std::vector<std::string>& files) {
  std::shared_ptr<Engine::Font> font = Engine::Font::Default(Engine::FontStyle::Normal);
  if (!font) {
    Add("Fonts/NotoSans-Regular.ttf", "/", "the game's font is missing: no text can be drawn");
    return;
  }
  for (const std::string& file : files) {
    if (!EndsWith(file, ".json") || std::find(m_Unparsed.begin(), m_Unparsed.end(), file) != m_Unparsed.end()) continue;
    Json json;
    if (!ReadJson(file, json)) continue;
    // Every string a label, window or map title shows.
    std::vector<std::pair<const Json*, std::string>> stack{{&json, ""}};
    while (!stack.empty()) {
      auto [node, pointer] = stack.back();
      stack.pop_back();
      if (node->is_array()) {
        for (size_t i = 0; i < node->size(); ++i) stack.push_back({&(*node)[i], pointer + "/" + std::to_string(i)});
      } else if (node->is_object()) {
        for (auto it = node->begin(); it != node->end(); ++it) {
          const std::string at = pointer + "/" + Escape(it.key());
          if ((it.key() == "m_Text" || it.key() == "m_Title") && it->is_string()) {
            const std::string shown = Engine::RichText::StripTags(it->get<std::string>());
            std::string missing;
            for (size_t i = 0; i < shown.size();) {
              const size_t start = i;
              const char32_t c = Engine::Utf8::Next(shown, i);
              if (c >= 0x20 && !font->HasCharacter(c)) missing += shown.substr(start, i - start);
            }
            if (!missing.empty()) Add(file, at, "the font has no glyph for \"" + missing + "\"");
          } else {
            stack.push_back({&*it, at});
          }
        }
      }
    }
  }
}

// ---- Sounds and pictures ------------------------------------------------------------------------

void AssetValidator::CheckMedia(const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    const bool sound = EndsWith(file, ".wav"), picture = EndsWith(file, ".png");
    if (!sound && !picture) continue;
    std::string bytes;
    if (!Engine::AssetIO::ReadFile(file, bytes)) continue;
    if (static_cast<long long>(bytes.size()) > kMaxFileBytes)
      Add(file, "/", std::to_string(bytes.size()) + " bytes, over the limit of " + std::to_string(kMaxFileBytes));
    if (sound) {
      Engine::LogCapture quiet;  // a bad file is reported once, by the resource check
      auto clip = Engine::AudioClip::LoadWav(bytes, file);
      if (clip && clip->length() > kMaxSoundSeconds) {
        char text[96];
        std::snprintf(text, sizeof text, "%.1f s long, over the limit of %.0f s", clip->length(), kMaxSoundSeconds);
        Add(file, "/", text);
      }
    } else {
      int width = 0, height = 0;
      if (!PngSize(bytes, width, height)) Add(file, "/", "not a PNG");
      else if (width > kMaxPictureSize || height > kMaxPictureSize || width <= 0 || height <= 0)
        Add(file, "/", std::to_string(width) + " x " + std::to_string(height) + " pixels, over the limit of " +
                           std::to_string(kMaxPictureSize) + " on a side");
    }
  }
}

}  // namespace Lift::Tools
