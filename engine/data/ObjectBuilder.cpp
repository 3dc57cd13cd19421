#include "engine/data/ObjectBuilder.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"

namespace Engine {
namespace {

const char* const kObjectKeys[] = {"id", "name", "active", "layer", "tag", "position", "rotation",
                                   "scale", "components", "children", "template", "overrides"};

bool IsObjectKey(const std::string& key) {
  for (const char* k : kObjectKeys)
    if (key == k) return true;
  return false;
}

}  // namespace

SceneObject* ObjectBuilder::Create(const Json& node, const std::string& pointer, Transform* parent, int templateDepth) {
  if (!node.is_object()) {
    m_Ctx.Error(pointer, "expected an object node");
    return nullptr;
  }
  for (auto it = node.begin(); it != node.end(); ++it)
    if (!IsObjectKey(it.key())) m_Ctx.Error(ReadContext::Child(pointer, it.key()), "unknown key '" + it.key() + "'");

  if (node.contains("template")) return CreateTemplateInstance(node, pointer, parent, templateDepth);

  if (m_Budget->created >= kMaxObjects) {
    if (!m_Budget->exhaustedLogged) {
      m_Ctx.Error(pointer, "more than " + std::to_string(kMaxObjects) +
                               " objects in one load or instantiation; this object and the rest are left out");
      m_Budget->exhaustedLogged = true;
    }
    return nullptr;
  }
  ++m_Budget->created;
  std::string name = "GameObject";
  if (node.contains("name")) FieldReader<std::string>::Read(name, node["name"], m_Ctx, ReadContext::Child(pointer, "name"));
  SceneObject* o = SceneObject::Create(name, parent);
  ApplyObjectProperties(o, node, pointer, false);
  CreateComponents(o, node, pointer);
  CreateChildren(o, node, pointer, templateDepth);
  return o;
}

SceneObject* ObjectBuilder::CreateTemplateInstance(const Json& node, const std::string& pointer, Transform* parent,
                                                   int templateDepth) {
  std::string path;
  std::string tptr = ReadContext::Child(pointer, "template");
  if (!FieldReader<std::string>::Read(path, node["template"], m_Ctx, tptr)) return nullptr;
  if (templateDepth >= kMaxTemplateDepth) {
    m_Ctx.Error(tptr, "templates nested more than " + std::to_string(kMaxTemplateDepth) + " deep");
    return nullptr;
  }
  auto t = Resources::Load<Template>(path);
  if (!t) {
    m_Ctx.Error(tptr, "no template at '" + path + "'");
    return nullptr;
  }
  // Stop a template that includes itself (directly or through others) where the loop closes, rather
  // than after kMaxTemplateDepth copies of it (or exponentially many, when it includes itself twice).
  const auto& chain = m_TemplateChain;
  if (t->file() == m_Ctx.file() || std::find(chain.begin(), chain.end(), t->file()) != chain.end()) {
    m_Ctx.Error(tptr, "the template '" + path + "' includes itself");
    return nullptr;
  }
  // The template's own file has its own local ids: build it completely in its own context.
  ReadContext inner(t->file());
  ObjectBuilder innerBuilder(inner);
  innerBuilder.m_TemplateChain = m_TemplateChain;
  innerBuilder.m_Budget = m_Budget;
  innerBuilder.m_TemplateChain.push_back(m_Ctx.file());
  SceneObject* o = innerBuilder.Create(t->root(), "/root", parent, templateDepth + 1);
  innerBuilder.ReadFields();
  if (!o) return nullptr;
  ApplyObjectProperties(o, node, pointer, true);
  if (node.contains("components")) CreateComponents(o, node, pointer);
  CreateChildren(o, node, pointer, templateDepth);
  if (node.contains("overrides")) m_Overrides.push_back({o, &node["overrides"], ReadContext::Child(pointer, "overrides")});
  return o;
}

// Applies only the keys the node has, so an instance keeps its template's value for the rest. The
// id goes into this builder's context, which lets the including file refer to the instance root by
// an id of its own.
void ObjectBuilder::ApplyObjectProperties(SceneObject* o, const Json& node, const std::string& pointer, bool isInstance) {
  if (node.contains("id")) {
    std::string idptr = ReadContext::Child(pointer, "id");
    long long id;
    if (Detail::ReadInteger(id, node["id"], m_Ctx, idptr)) m_Ctx.AddLocal(id, o, idptr);
  }
  if (isInstance && node.contains("name")) {
    std::string name;
    if (FieldReader<std::string>::Read(name, node["name"], m_Ctx, ReadContext::Child(pointer, "name"))) o->SetName(name);
  }
  if (node.contains("layer")) {
    int layer = 0;
    if (FieldReader<int>::Read(layer, node["layer"], m_Ctx, ReadContext::Child(pointer, "layer"))) {
      if (layer < 0 || layer > 31) m_Ctx.Error(ReadContext::Child(pointer, "layer"), "a layer is 0 to 31");
      else o->SetLayer(layer);
    }
  }
  if (node.contains("tag")) {
    std::string tag;
    if (FieldReader<std::string>::Read(tag, node["tag"], m_Ctx, ReadContext::Child(pointer, "tag"))) o->SetTag(tag);
  }
  Transform* t = o->transform();
  if (node.contains("position")) {
    // Reading starts from the current value, and the transform is set only when the read succeeds.
    Vector3 p = t->localPosition();
    if (FieldReader<Vector3>::Read(p, node["position"], m_Ctx, ReadContext::Child(pointer, "position"))) t->SetLocalPosition(p);
  }
  if (node.contains("rotation")) {
    Quaternion q = t->localRotation();
    if (FieldReader<Quaternion>::Read(q, node["rotation"], m_Ctx, ReadContext::Child(pointer, "rotation"))) t->SetLocalRotation(q);
  }
  if (node.contains("scale")) {
    Vector3 s = t->localScale();
    if (FieldReader<Vector3>::Read(s, node["scale"], m_Ctx, ReadContext::Child(pointer, "scale"))) t->SetLocalScale(s);
  }
  if (node.contains("active")) {
    bool active = true;
    if (FieldReader<bool>::Read(active, node["active"], m_Ctx, ReadContext::Child(pointer, "active"))) o->SetActive(active);
  }
}

// Attaches the listed components in order; a bad entry is logged and the next ones still go on. On
// a template instance they are added to those the template made.
void ObjectBuilder::CreateComponents(SceneObject* o, const Json& node, const std::string& pointer) {
  if (!node.contains("components")) return;
  const Json& list = node["components"];
  std::string lptr = ReadContext::Child(pointer, "components");
  if (!list.is_array()) {
    m_Ctx.Error(lptr, "expected an array of components");
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& c = list[i];
    std::string cptr = ReadContext::Child(lptr, i);
    if (!c.is_object() || !c.contains("$type") || !c["$type"].is_string()) {
      m_Ctx.Error(cptr, "a component needs a \"$type\" string");
      continue;
    }
    std::string typeName = c["$type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type || !type->create || !type->isComponent) {
      m_Ctx.Error(ReadContext::Child(cptr, "$type"),
                  type ? "'" + typeName + "' is not a component type" : "unknown component type '" + typeName + "'");
      continue;
    }
    // IsA also catches types derived from Transform.
    if (type->IsA(TypeRegistry::Get<Transform>())) {
      m_Ctx.Error(ReadContext::Child(cptr, "$type"),
                  "a scene object has its own Transform; set \"position\", \"rotation\" and \"scale\" on the object");
      continue;
    }
    // The isComponent test above is what makes this unchecked cast valid. Ownership passes from
    // the created object to `made` and then to the scene object.
    std::unique_ptr<Component> made(static_cast<Component*>(type->create().release()));
    // The object refuses some components (and destroys them): use the pointer only once it is attached.
    Component* comp = o->AttachComponent(std::move(made));
    if (!comp) {
      m_Ctx.Error(ReadContext::Child(cptr, "$type"), "'" + typeName + "' cannot be added to '" + o->name() + "'");
      continue;
    }
    // Registered before any field is read, so that a field elsewhere in the file can name this
    // component whatever their order.
    if (c.contains("id")) {
      std::string idptr = ReadContext::Child(cptr, "id");
      long long id;
      if (Detail::ReadInteger(id, c["id"], m_Ctx, idptr)) m_Ctx.AddLocal(id, comp, idptr);
    }
    // Handled here and not as a field, which is why ReadFields passes "enabled" and "id" in its
    // list of keys to leave to others.
    if (c.contains("enabled")) {
      bool enabled = true;
      if (FieldReader<bool>::Read(enabled, c["enabled"], m_Ctx, ReadContext::Child(cptr, "enabled"))) comp->SetEnabled(enabled);
    }
    m_Fields.push_back({comp, type, &c, cptr});
  }
}

// The depth is passed on unchanged: it counts templates inside templates, not levels of children.
void ObjectBuilder::CreateChildren(SceneObject* o, const Json& node, const std::string& pointer, int templateDepth) {
  if (!node.contains("children")) return;
  const Json& kids = node["children"];
  std::string kptr = ReadContext::Child(pointer, "children");
  if (!kids.is_array()) {
    m_Ctx.Error(kptr, "expected an array of child objects");
    return;
  }
  for (size_t i = 0; i < kids.size(); ++i) Create(kids[i], ReadContext::Child(kptr, i), o->transform(), templateDepth);
}

// Component fields come first and overrides second, so an override replaces what the fields set.
// Both queues are emptied, and a second call does nothing until Create has queued more.
void ObjectBuilder::ReadFields() {
  for (const PendingFields& p : m_Fields)
    if (Exists(p.target)) Detail::ReadObjectFields(p.target, *p.type, *p.node, m_Ctx, p.pointer, {"id", "enabled"});
  m_Fields.clear();
  for (const PendingOverride& p : m_Overrides) ApplyOverrides(p);
  m_Overrides.clear();
}

void ObjectBuilder::ApplyOverrides(const PendingOverride& p) {
  // {"Task": {...}} for the instance root's component, {"Child/Path:Type": {...}} deeper down.
  if (!p.overrides->is_object()) {
    m_Ctx.Error(p.pointer, "expected an object of overrides");
    return;
  }
  for (auto it = p.overrides->begin(); it != p.overrides->end(); ++it) {
    std::string key = it.key();
    std::string optr = ReadContext::Child(p.pointer, key);
    std::string path, typeName = key;
    // The first colon splits the key: "Arm/Hand:Light" gives the path "Arm/Hand" and the type
    // "Light". A plain "Light" leaves the path empty, which selects the instance root.
    if (size_t colon = key.find(':'); colon != std::string::npos) {
      path = key.substr(0, colon);
      typeName = key.substr(colon + 1);
    }
    Transform* target = path.empty() ? p.instanceRoot->transform() : p.instanceRoot->transform()->Find(path);
    if (!target) {
      m_Ctx.Error(optr, "the template has no child '" + path + "'");
      continue;
    }
    const TypeInfo* type = TypeRegistry::Find(typeName);
    Component* comp = nullptr;
    const TypeInfo* compType = nullptr;
    // The first component whose type is, or derives from, the named type is taken; later matches
    // are left alone. Its actual type is kept in compType, so an override that names a base type
    // can still set fields of the derived one.
    for (const auto& c : target->gameObject()->components()) {
      const TypeInfo* t = TypeRegistry::Find(std::string_view(c->TypeName()));
      if (type && t && t->IsA(type)) {
        comp = c.get();
        compType = t;
        break;
      }
    }
    if (!comp) {
      m_Ctx.Error(optr, "no component '" + typeName + "' to override");
      continue;
    }
    if (it.value().is_object() && it.value().contains("enabled")) {
      bool enabled = true;
      if (FieldReader<bool>::Read(enabled, it.value()["enabled"], m_Ctx, ReadContext::Child(optr, "enabled")))
        comp->SetEnabled(enabled);
    }
    Detail::ReadObjectFields(comp, *compType, it.value(), m_Ctx, optr, {"enabled"});
  }
}

}  // namespace Engine
