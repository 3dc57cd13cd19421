#pragma once
// Base of the animation data assets (clips, controllers, avatars) and their loader. They live under
// assets/Animation/ and are named by their path there without ".json": "Characters/Idle" is
// assets/Animation/Characters/Idle.json. A field of type std::shared_ptr<AnimationClip> (or of any
// other animation asset) given a string loads it from there, not from assets/Resources/.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/data/Asset.h"
#include "engine/data/FieldReaders.h"
#include "engine/data/ReadContext.h"

namespace Engine {

class AnimationAsset : public DataAsset {
 public:
  /// Checks the fields just read and builds what playback needs; faults are logged through `ctx`
  /// (file and JSON pointer) and left out. Runs once; the loader calls it after reading the file.
  void Prepare(ReadContext& ctx);
  bool isPrepared() const { return m_Prepared; }
  /// A copy made in place inside another file ({"$type": "AnimationClip", ...}) prepares itself here.
  void OnLoaded() override;

 protected:
  virtual void OnPrepare(ReadContext& ctx) = 0;

 private:
  bool m_Prepared = false;
};

class AnimationAssets {
 public:
  /// The folder under the assets root: "Animation/".
  static constexpr const char* kFolder = "Animation/";

  /// The asset at assets/Animation/<path>.json, cached by path; null (logged) when missing or not a T.
  template <typename T> static std::shared_ptr<T> Load(const std::string& path) {
    auto asset = LoadAny(path);
    auto typed = std::dynamic_pointer_cast<T>(asset);
    if (asset && !typed) ReportWrongType(path, *asset, T::kTypeName);
    return typed;
  }
  /// Every asset of type T under a folder of assets/Animation/ (recursive), in path order.
  template <typename T> static std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder) {
    std::vector<std::shared_ptr<T>> out;
    for (const std::string& path : List(folder))
      if (auto t = std::dynamic_pointer_cast<T>(LoadAny(path))) out.push_back(std::move(t));
    return out;
  }
  static std::shared_ptr<AnimationAsset> LoadAny(const std::string& path);
  /// Asset paths (without folder prefix and ".json") of the files under a folder, sorted.
  static std::vector<std::string> List(const std::string& folder);
  /// Makes an asset from parsed JSON ({"$type": ..., fields}); errors name `file`. Not cached.
  static std::shared_ptr<AnimationAsset> FromJson(const Json& json, const std::string& file);
  /// Parses text first (tests and tools).
  static std::shared_ptr<AnimationAsset> FromText(const std::string& text, const std::string& file);
  /// Drops cached assets nobody else holds; Clear drops the whole cache (tests).
  static void UnloadUnused();
  static void Clear();

  /// Field reading: a string is a path under assets/Animation/, an object is made in place.
  template <typename T>
  static bool ReadField(std::shared_ptr<T>& out, const Json& j, ReadContext& ctx, const std::string& ptr) {
    if (j.is_null()) return out.reset(), true;
    if (j.is_string()) {
      const std::string path = j.get<std::string>();
      auto typed = std::dynamic_pointer_cast<T>(LoadAny(path));
      if (!typed) {
        ctx.Error(ptr, std::string("no ") + T::kTypeName + " at '" + kFolder + path + ".json'");
        return false;
      }
      out = std::move(typed);
      return true;
    }
    auto made = Detail::ReadPolymorphic(j, std::type_index(typeid(T)), ctx, ptr);
    if (!made) return false;
    T* typed = dynamic_cast<T*>(made.get());
    if (!typed) return Detail::NotOfFieldType(ctx, ptr, *made);
    made.release();
    out = std::shared_ptr<T>(typed);
    return true;
  }

 private:
  static void ReportWrongType(const std::string& path, const AnimationAsset& found, const char* wanted);
};

/// Fields holding animation assets read their paths from assets/Animation/.
template <typename T>
struct FieldReader<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<AnimationAsset, T>>> {
  static bool Read(std::shared_ptr<T>& out, const Json& j, ReadContext& ctx, const std::string& ptr) {
    return AnimationAssets::ReadField(out, j, ctx, ptr);
  }
};

}  // namespace Engine
