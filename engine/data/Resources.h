#pragma once
// Assets by resource path, from assets/Resources/. "Modes/LiftMode" finds Modes/LiftMode.json (or a
// file with another registered extension: .wav, .png, ...). Loaded assets are cached and shared.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/data/Asset.h"

namespace Engine {

class Resources {
 public:
  /// Makes an asset from a file; `file` is the path relative to the assets root.
  using Loader = std::function<std::shared_ptr<Asset>(const std::string& resourcePath, const std::string& file)>;
  /// Registers a loader for files ending in `extension` (".wav"). JSON is built in.
  static void RegisterLoader(const std::string& extension, Loader loader);

  /// Null (with an error logged) when nothing is at the path or it is not a T.
  template <typename T> static std::shared_ptr<T> Load(const std::string& path) {
    auto asset = LoadAny(path, typeid(T));
    auto typed = std::dynamic_pointer_cast<T>(asset);
    if (asset && !typed) {
      if constexpr (requires { T::kTypeName; }) ReportWrongType(path, *asset, T::kTypeName);
      else ReportWrongType(path, *asset, typeid(T).name());
    }
    return typed;
  }
  /// Every asset of type T under the folder (recursive), in path order.
  template <typename T> static std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder) {
    std::vector<std::shared_ptr<T>> out;
    for (auto& a : LoadAllAny(folder, typeid(T)))
      if (auto t = std::dynamic_pointer_cast<T>(a)) out.push_back(std::move(t));
    return out;
  }

  /// Null (with an error logged) when nothing is at the path. The type is checked by the caller
  /// (Load<T> and the field readers), since only it can test the C++ type.
  static std::shared_ptr<Asset> LoadAny(const std::string& path, std::type_index wanted);
  static std::vector<std::shared_ptr<Asset>> LoadAllAny(const std::string& folder, std::type_index wanted);
  /// Like LoadAny but silent when the path does not exist.
  static std::shared_ptr<Asset> TryLoad(const std::string& path, std::type_index wanted);
  /// Drops cached assets nobody else holds.
  static void UnloadUnusedAssets();
  /// Drops the whole cache (tests).
  static void Clear();
  static size_t CachedCount();

 private:
  static void ReportWrongType(const std::string& path, const Asset& found, const char* wanted);
};

}  // namespace Engine
