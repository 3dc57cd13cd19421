#pragma once
// Builds scene objects from the JSON object nodes of scene and template files, in two passes:
// first every object and component is made and given its local id, then every field is read (so a
// reference may point forward in the file). Wake-up (Awake/OnEnable) waits for the caller's batch.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/ReadContext.h"

namespace Engine {

class SceneObject;
class Transform;
struct TypeInfo;

class ObjectBuilder {
 public:
  explicit ObjectBuilder(ReadContext& ctx) : m_Ctx(ctx) {}
  ObjectBuilder(const ObjectBuilder&) = delete;
  ObjectBuilder& operator=(const ObjectBuilder&) = delete;

  /// Pass one for a node and its subtree. Null when the node is unusable (logged).
  SceneObject* Create(const nlohmann::json& node, const std::string& pointer, Transform* parent, int templateDepth = 0);
  /// Pass two: reads the fields of everything made by Create, then applies template overrides.
  void ReadFields();

  /// Deepest chain of templates inside templates.
  static constexpr int kMaxTemplateDepth = 16;
  /// Most objects one build (a scene load, one instantiation, with every template inside) makes: a
  /// template that fans out (four children a level, a dozen levels) would otherwise make millions.
  static constexpr int kMaxObjects = 10000;

 private:
  struct PendingFields {
    Object* target;
    const TypeInfo* type;
    const nlohmann::json* node;
    std::string pointer;
  };
  struct PendingOverride {
    SceneObject* instanceRoot;
    const nlohmann::json* overrides;
    std::string pointer;
  };
  SceneObject* CreateTemplateInstance(const nlohmann::json& node, const std::string& pointer, Transform* parent,
                                      int templateDepth);
  void ApplyObjectProperties(SceneObject* o, const nlohmann::json& node, const std::string& pointer, bool isInstance);
  void CreateComponents(SceneObject* o, const nlohmann::json& node, const std::string& pointer);
  void CreateChildren(SceneObject* o, const nlohmann::json& node, const std::string& pointer, int templateDepth);
  void ApplyOverrides(const PendingOverride& p);

  /// Objects made so far by the outermost builder and every builder of a template inside it.
  struct Budget {
    int created = 0;
    bool exhaustedLogged = false;
  };

  ReadContext& m_Ctx;
  Budget m_OwnBudget;
  Budget* m_Budget = &m_OwnBudget;
  /// Files of the templates (and the scene) whose building led here, outermost first.
  std::vector<std::string> m_TemplateChain;
  std::vector<PendingFields> m_Fields;
  std::vector<PendingOverride> m_Overrides;
};

}  // namespace Engine
