#pragma once
// The type registry and field reflection. Every component, data asset, polymorphic class and plain
// serialisable struct registers its type name and its serialised fields once:
//
//   TypeRegistry::Register<SphereCollider>().Base<Collider>()
//       .Field("m_Center", &SphereCollider::m_Center)
//       .Field("m_Radius", &SphereCollider::m_Radius);
//
// Classes deriving from Engine::Object carry ENGINE_TYPE(Name); plain structs are registered with a name.
// The field readers (FieldReaders.h) and the object builder use this to fill objects from scene,
// template and asset files; docs/data-formats.md describes the formats.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {

using Json = nlohmann::json;
class ReadContext;

/// One serialised field: its name and how to read it from JSON into an instance.
struct FieldInfo {
  std::string name;
  /// instance is an Object* for object types, the struct's own address for structs.
  std::function<void(void* instance, const Json& value, ReadContext& ctx, const std::string& pointer)> read;
};

enum class TypeKind { Object, Struct };

struct TypeInfo {
  std::string name;      // as written in "$type": "SphereCollider"
  std::string fullName;  // namespace-qualified with dots: "Engine.SphereCollider"
  TypeKind kind = TypeKind::Object;
  const TypeInfo* base = nullptr;
  std::type_index cppType = typeid(void);
  /// Object types only: makes a new default instance.
  std::function<std::unique_ptr<Object>()> create;
  std::vector<FieldInfo> fields;
  /// True for components (may be added to scene objects).
  bool isComponent = false;

  const FieldInfo* FindField(std::string_view fieldName) const;
  bool IsA(const TypeInfo* other) const;
};

class TypeRegistry;

/// The values an authored number may take: a count or size that drives allocation or loops (bots,
/// enemies, machines, coins) is checked when it is read, logged with file and place and clamped.
template <typename M>
struct FieldRange {
  M min;
  M max;
};

template <typename T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo* info) : m_Info(info) {}
  /// Inherit the serialised fields of a registered base type.
  template <typename B> TypeBuilder& Base();
  /// Declare a serialised field. The member may belong to a base class of T.
  template <typename C, typename M> TypeBuilder& Field(const char* name, M C::*member);
  /// A numeric field with the range of values it may take [Limit: min <= value <= max].
  template <typename C, typename M>
  TypeBuilder& Field(const char* name, M C::*member, std::type_identity_t<FieldRange<M>> range);
  /// A field read through a setter (for values with side effects).
  template <typename M> TypeBuilder& Property(const char* name, std::function<void(T&, const M&)> setter);
  TypeBuilder& FullName(std::string fullName);

 private:
  TypeInfo* m_Info;
};

class TypeRegistry {
 public:
  /// Registers (or re-registers, idempotently) an Object type that uses ENGINE_TYPE.
  template <typename T> static TypeBuilder<T> Register(std::string fullName = {});
  /// Registers a plain serialisable struct under a name.
  template <typename T> static TypeBuilder<T> RegisterStruct(const char* name);
  /// Enum values by name (files may give either the name or the number).
  template <typename E> static void RegisterEnum(std::vector<std::pair<std::string, int>> values);

  /// By type name or full name.
  static const TypeInfo* Find(std::string_view name);
  static const TypeInfo* Find(std::type_index type);
  template <typename T> static const TypeInfo* Get() { return Find(std::type_index(typeid(T))); }
  static const std::vector<std::pair<std::string, int>>* EnumValues(std::type_index type);
  /// Every registered type, in registration order.
  static std::vector<const TypeInfo*> All();

 private:
  static TypeInfo* Upsert(const std::string& name, std::type_index type);
  static void SetEnum(std::type_index type, std::vector<std::pair<std::string, int>> values);
};

}  // namespace Engine

#include "engine/data/FieldReaders.h"

namespace Engine {

template <typename T>
template <typename B>
TypeBuilder<T>& TypeBuilder<T>::Base() {
  static_assert(std::is_base_of_v<B, T>);
  m_Info->base = TypeRegistry::Get<B>();
  return *this;
}

template <typename T>
template <typename C, typename M>
TypeBuilder<T>& TypeBuilder<T>::Field(const char* name, M C::*member) {
  static_assert(std::is_base_of_v<C, T>, "the field must belong to the type or one of its bases");
  for (auto& f : m_Info->fields)
    if (f.name == name) return *this;  // registered again: keep the first
  FieldInfo f;
  f.name = name;
  f.read = [member](void* instance, const Json& value, ReadContext& ctx, const std::string& pointer) {
    // Go through T: the member's class C may be a second base (a plain struct of fields mixed into a
    // component) that does not start at the object's address.
    T* self;
    if constexpr (std::is_base_of_v<Object, T>) self = static_cast<T*>(static_cast<Object*>(instance));
    else self = static_cast<T*>(instance);
    FieldReader<M>::Read(self->*member, value, ctx, pointer);
  };
  m_Info->fields.push_back(std::move(f));
  return *this;
}

template <typename T>
template <typename C, typename M>
TypeBuilder<T>& TypeBuilder<T>::Field(const char* name, M C::*member, std::type_identity_t<FieldRange<M>> range) {
  static_assert(std::is_arithmetic_v<M>, "a range is for numeric fields");
  Field(name, member);
  FieldInfo& f = m_Info->fields.back();
  if (f.name != name) return *this;  // registered again: the first declaration stays
  f.read = [member, range](void* instance, const Json& value, ReadContext& ctx, const std::string& pointer) {
    T* self;
    if constexpr (std::is_base_of_v<Object, T>) self = static_cast<T*>(static_cast<Object*>(instance));
    else self = static_cast<T*>(instance);
    M v = self->*member;
    if (!FieldReader<M>::Read(v, value, ctx, pointer)) return;
    if (v < range.min || v > range.max) {
      const M clamped = v < range.min ? range.min : range.max;
      Detail::ClampedToRange(ctx, pointer, static_cast<double>(v), static_cast<double>(range.min),
                             static_cast<double>(range.max));
      v = clamped;
    }
    self->*member = v;
  };
  return *this;
}

template <typename T>
template <typename M>
TypeBuilder<T>& TypeBuilder<T>::Property(const char* name, std::function<void(T&, const M&)> setter) {
  FieldInfo f;
  f.name = name;
  f.read = [setter](void* instance, const Json& value, ReadContext& ctx, const std::string& pointer) {
    T* self;
    if constexpr (std::is_base_of_v<Object, T>) self = static_cast<T*>(static_cast<Object*>(instance));
    else self = static_cast<T*>(instance);
    M v{};
    if (FieldReader<M>::Read(v, value, ctx, pointer)) setter(*self, v);
  };
  m_Info->fields.push_back(std::move(f));
  return *this;
}

template <typename T>
TypeBuilder<T>& TypeBuilder<T>::FullName(std::string fullName) {
  m_Info->fullName = std::move(fullName);
  return *this;
}

template <typename T>
TypeBuilder<T> TypeRegistry::Register(std::string fullName) {
  static_assert(std::is_base_of_v<Object, T>, "Register<T> is for Object types; use RegisterStruct");
  TypeInfo* info = Upsert(T::kTypeName, std::type_index(typeid(T)));
  info->kind = TypeKind::Object;
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
    info->create = [] { return std::unique_ptr<Object>(new T()); };
  info->isComponent = std::is_base_of_v<Component, T>;
  if (!fullName.empty()) info->fullName = std::move(fullName);
  else if (info->fullName.empty()) info->fullName = T::kTypeName;
  return TypeBuilder<T>(info);
}

template <typename T>
TypeBuilder<T> TypeRegistry::RegisterStruct(const char* name) {
  TypeInfo* info = Upsert(name, std::type_index(typeid(T)));
  info->kind = TypeKind::Struct;
  if (info->fullName.empty()) info->fullName = name;
  return TypeBuilder<T>(info);
}

template <typename E>
void TypeRegistry::RegisterEnum(std::vector<std::pair<std::string, int>> values) {
  SetEnum(std::type_index(typeid(E)), std::move(values));
}

}  // namespace Engine
