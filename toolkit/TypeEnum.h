#pragma once
// A class stored by its full name, set in data files: TypeEnum<MiniGame> names the mini-game class a
// machine uses, TypeEnum<PowerUp> a power-up class. The name resolves over the type registry.
//
// In JSON a TypeEnum field is the full name as a string, or {"typeString": "<full name>"}:
//   "m_MiniGameType": "Framework.Tasks.QteMiniGame"
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/data/FieldReaders.h"
#include "engine/data/TypeRegistry.h"

class TypeEnumBase {
 public:
  virtual ~TypeEnumBase() = default;
  /// The full name of the stored class ("" when none is set).
  const std::string& TypeString() const { return typeString; }
  /// The class the stored one must be (T of TypeEnum<T>); null if T is not registered.
  virtual const Engine::TypeInfo* GetGenericType() const = 0;

 protected:
  TypeEnumBase() = default;
  explicit TypeEnumBase(std::string fullName) : typeString(std::move(fullName)) {}

  std::string typeString;

  template <typename, typename>
  friend struct Engine::FieldReader;
};

template <typename T>
class TypeEnum : public TypeEnumBase {
 public:
  TypeEnum() = default;
  /// Stores the class's full name.
  explicit TypeEnum(const Engine::TypeInfo* type) : TypeEnumBase(type ? type->fullName : std::string()) {}

  /// The class named by the stored full name (or short type name); null when none is set or it is not
  /// registered. A registered class that is not a T is authored-data error: logged, null.
  const Engine::TypeInfo* GetValue() const {
    if (typeString.empty()) return nullptr;
    const Engine::TypeInfo* type = Engine::TypeRegistry::Find(typeString);
    if (!type) {
      Engine::Log::Error("[TypeEnum] no registered class is named '{}'", typeString);
      return nullptr;
    }
    const Engine::TypeInfo* required = GetGenericType();
    if (required && !type->IsA(required)) {
      Engine::Log::Error("[TypeEnum] '{}' is not a {}", typeString, required->fullName);
      return nullptr;
    }
    return type;
  }
  const Engine::TypeInfo* GetGenericType() const override { return Engine::TypeRegistry::Get<T>(); }

  bool operator==(const TypeEnum& o) const { return typeString == o.typeString; }
};

namespace Engine {
template <typename T>
struct FieldReader<TypeEnum<T>, void> {
  static bool Read(TypeEnum<T>& out, const Json& j, ReadContext& ctx, const std::string& ptr) {
    const Json* text = &j;
    if (j.is_object()) {
      auto it = j.find("typeString");
      if (it == j.end()) {
        ctx.Error(ptr, "expected {\"typeString\": \"<full class name>\"}");
        return false;
      }
      text = &*it;
    }
    if (!text->is_string()) {
      ctx.Error(ptr, "expected a class name");
      return false;
    }
    out.typeString = text->get<std::string>();
    return true;
  }
};
}  // namespace Engine
