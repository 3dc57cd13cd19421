#pragma once
// A template (prefab): a scene-object hierarchy authored as JSON under assets/Resources/, made into
// live objects by Instantiate. File format:
//   {"$type": "Template", "root": { <object node, see docs/data-formats.md> }}
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/data/Asset.h"

namespace Engine {

class SceneObject;
class Transform;

class Template : public Asset {
  ENGINE_TYPE(Template)
 public:
  bool Parse(const nlohmann::json& file, const std::string& fileName);

  /// A new copy at the template's own pose (under `parent` when given, keeping local values).
  SceneObject* Instantiate(Transform* parent = nullptr) const;
  /// A new copy at a world position and rotation, optionally under a parent.
  SceneObject* Instantiate(const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr) const;

  const nlohmann::json& root() const { return m_Root; }
  const std::string& file() const { return m_File; }

 private:
  nlohmann::json m_Root;
  std::string m_File;
};

/// Instantiate a template component-first: returns its root's component of type T (or null).
template <typename T>
T* Instantiate(const std::shared_ptr<Template>& t, const Vector3& position, const Quaternion& rotation,
               Transform* parent = nullptr);

}  // namespace Engine

#include "engine/core/SceneObject.h"

namespace Engine {
template <typename T>
T* Instantiate(const std::shared_ptr<Template>& t, const Vector3& position, const Quaternion& rotation,
               Transform* parent) {
  if (!t) return nullptr;
  SceneObject* o = t->Instantiate(position, rotation, parent);
  return o ? o->GetComponent<T>() : nullptr;
}
}  // namespace Engine
