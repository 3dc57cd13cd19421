/*
 * Stores a template's root node and builds a fresh hierarchy from it on each Instantiate. Both
 * overloads create the objects and read their fields within one Runtime batch.
 */
#include "engine/data/Template.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/ObjectBuilder.h"

namespace Engine {

bool Template::Parse(const nlohmann::json& file, const std::string& fileName) {
  m_File = fileName;
  ReadContext ctx(fileName);
  if (!file.contains("root") || !file["root"].is_object()) {
    ctx.Error("/root", "a template needs a \"root\" object node");
    return false;
  }
  // Copied, so the template does not depend on the caller's document.
  m_Root = file["root"];
  return true;
}

SceneObject* Template::Instantiate(Transform* parent) const {
  ReadContext ctx(m_File);
  ObjectBuilder builder(ctx);
  Runtime::BeginBatch();
  SceneObject* o = builder.Create(m_Root, "/root", parent, 1);
  builder.ReadFields();
  Runtime::EndBatch();
  return o;
}

SceneObject* Template::Instantiate(const Vector3& position, const Quaternion& rotation, Transform* parent) const {
  ReadContext ctx(m_File);
  ObjectBuilder builder(ctx);
  Runtime::BeginBatch();
  SceneObject* o = builder.Create(m_Root, "/root", parent, 1);
  builder.ReadFields();
  // Set after the build so that it replaces the root's authored pose, and before the batch ends so
  // that components wake at the requested place.
  if (o) o->transform()->SetPositionAndRotation(position, rotation);
  Runtime::EndBatch();
  return o;
}

}  // namespace Engine
