/*
 * Keeps one process-wide table of reflected types, searched by name, full name or C++ type. The
 * header's registration templates get a record from Upsert and fill it in, and lookups return that
 * same record. Base looks its type up at once, so a base must be registered before the types that
 * name it.
 */
#include "engine/data/TypeRegistry.h"

namespace Engine {
namespace {

struct RegistryState {
  std::vector<std::unique_ptr<TypeInfo>> types;  // registration order
  std::unordered_map<std::string, TypeInfo*> byName;
  std::unordered_map<std::type_index, TypeInfo*> byType;
  std::unordered_map<std::type_index, std::vector<std::pair<std::string, int>>> enums;
};

RegistryState& R() {
  static RegistryState r;
  return r;
}

}  // namespace

// The most derived type is searched first, so its field hides one of the same name in a base.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const FieldInfo& f : t->fields)
      if (f.name == fieldName) return &f;
  return nullptr;
}

bool TypeInfo::IsA(const TypeInfo* other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == other) return true;
  return false;
}

// A type already known keeps its record and its first name. Each record has its own heap
// allocation, so raw pointers to it survive growth of the list.
TypeInfo* TypeRegistry::Upsert(const std::string& name, std::type_index type) {
  auto& r = R();
  if (auto it = r.byType.find(type); it != r.byType.end()) return it->second;
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->cppType = type;
  TypeInfo* raw = info.get();
  r.types.push_back(std::move(info));
  r.byName[name] = raw;
  r.byType.emplace(type, raw);
  return raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  auto& r = R();
  if (auto it = r.byName.find(std::string(name)); it != r.byName.end()) return it->second;
  // Full names are set after Upsert and are not indexed, hence the scan.
  for (auto& t : r.types)
    if (t->fullName == name) return t.get();
  return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
  auto& r = R();
  auto it = r.byType.find(type);
  return it == r.byType.end() ? nullptr : it->second;
}

void TypeRegistry::SetEnum(std::type_index type, std::vector<std::pair<std::string, int>> values) {
  R().enums[type] = std::move(values);
}

const std::vector<std::pair<std::string, int>>* TypeRegistry::EnumValues(std::type_index type) {
  auto& e = R().enums;
  auto it = e.find(type);
  return it == e.end() ? nullptr : &it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  std::vector<const TypeInfo*> out;
  for (auto& t : R().types) out.push_back(t.get());
  return out;
}

}  // namespace Engine
