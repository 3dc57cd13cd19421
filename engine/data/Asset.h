#pragma once
// Assets: things loaded by resource path and shared (data assets, templates, clips, pictures).
#include <string>

#include "engine/core/Object.h"

namespace Engine {

/// Base of everything Resources can load. name() is the file name without folder and extension.
class Asset : public Object {
 public:
  const std::string& resourcePath() const { return m_ResourcePath; }
  void SetResourcePath(std::string p) { m_ResourcePath = std::move(p); }

 private:
  std::string m_ResourcePath;
};

/// A data asset authored as JSON: {"$type": "<registered type>", "m_Field": value, ...}.
class DataAsset : public Asset {
 public:
  /// Called once after the fields have been read.
  virtual void OnLoaded() {}
};

}  // namespace Engine
